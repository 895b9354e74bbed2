/*
 * Tests editing and listing the settings file by section and key in a temporary Orbeta.ini. A
 * refused value must throw SettingRefused whose text says what the key takes, and must leave the
 * file byte for byte as it was. An accepted value is written in the table's spelling and form, and
 * SetSetting returns one line for each key it wrote. ListSettings gives every key the kiosk knows
 * in a section, with its value and whether the file sets it.
 */
#include "app/settings_edit.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace orbeta {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

class SettingsEditTest : public ::testing::Test {
 protected:
  // Joins the returned lines, each ending in a newline, so a whole edit compares as one string.
  std::string Set(std::string_view section, std::string_view key, std::string_view value) {
    const auto lines = SetSetting(file_, section, key, value);
    std::string all;
    for (const auto& line : lines) all += line + "\n";
    return all;
  }
  // The refusal's text, or "" when the value was taken.
  std::string Refusal(std::string_view section, std::string_view key, std::string_view value) {
    // Only SettingRefused is caught; any other exception still fails the test.
    try {
      Set(section, key, value);
      return "";
    } catch (const SettingRefused& refused) {
      return refused.what();
    }
  }
  TempDir dir_;
  std::string file_ = dir_.File("Orbeta.ini");
};

TEST_F(SettingsEditTest, RefusedValuesNameWhatTheKeyTakesAndWriteNothing) {
  const std::string original = "; owner's notes\n[Navigator Params]\nToolbar=1\n\n[URLS]\nBlank=http://home/\n";
  WriteFile(file_, original);
  WriteFile(dir_.File("logo.png"), "png");
  struct Case {
    const char *section, *key, *value, *refusal;
  };
  // Misspelled keys and sections get a suggestion. Numbers are checked against each key's range.
  // Addresses must use http, https or file, and a non-ASCII host must be given as punycode. Names
  // must fit Windows-1252, a background must name an existing file, extensions need their dot, and
  // hot keys stop at 65535.
  const Case cases[] = {
      {"Navigator Params", "Toolbr", "1", "did you mean \"Toolbar\"?"},
      {"Securty", "HotKey", "0", "unknown section \"Securty\"; did you mean \"Security\"?"},
      {"Security", "HotKey", "yes", "takes 1 (on) or 0 (off)"},
      {"Navigator Params", "NB Lines", "500", "takes an integer from 3 to 100"},
      {"Navigator Params", "Return Home Minutes", "ten", "takes an integer from 1 to 100"},
      {"Navigator Params", "TAB Position", "2", "takes 0 or 1"},
      {"URLS", "Blank", "javascript:alert(1)", "takes an http://, https:// or file:// address"},
      {"URLS", "Blank", "http://пример.рф/", "punycode"},
      {"System", "Application Name", "Библиотека", "Windows-1252"},
      {"Navigator Design", "Background", "missing.png", "the name of an existing file"},
      {"Security", "ForbiddenExt", ".exe;bat", "extensions such as"},
      {"URLS", "hk1", "0x10000", "an integer from 0 to 65535"},
  };
  for (const Case& c : cases) {
    EXPECT_NE(Refusal(c.section, c.key, c.value).find(c.refusal), std::string::npos)
        << c.key << "=" << c.value << ": " << Refusal(c.section, c.key, c.value);
    // Each refusal must leave the file unchanged.
    EXPECT_EQ(ReadFile(file_), original);
  }
  // Accepted, in the table's spelling and form, without touching another line.
  EXPECT_EQ(Set("navigator design", "background", "logo.png"), "[Navigator Design] Background=logo.png\n");
  // A hex value is stored in decimal: 0x73 becomes 115.
  EXPECT_EQ(Set("URLS", "hk2", "0x73"), "[URLS] hk2=115\n");
  // Setting the list also writes its count, 2 for two extensions.
  EXPECT_EQ(Set("Security", "ForbiddenExt", ".exe;.bat"),
            "[Security] ForbiddenExt=.exe;.bat\n[Security] ForbiddenExtCount=2\n");
  EXPECT_EQ(Set("System", "Application Name", "Bibliothèque"), "[System] Application Name=Bibliothèque\n");
  // A new key goes at the end of its existing section, after Blank. New sections are appended,
  // each after a blank line. The owner's comment and blank line stay, and the accented name is
  // stored as a single byte.
  EXPECT_EQ(ReadFile(file_),
            "; owner's notes\n[Navigator Params]\nToolbar=1\n\n[URLS]\nBlank=http://home/\nhk2=115\n\n"
            "[Navigator Design]\nBackground=logo.png\n\n[Security]\nForbiddenExt=.exe;.bat\nForbiddenExtCount=2\n\n"
            "[System]\nApplication Name=Biblioth\xE8que\n");
}

TEST_F(SettingsEditTest, ListingShowsWhatTheKioskUsesAndWhatTheFileHolds) {
  WriteFile(file_, "[URLS]\nBlank=http://home/\n");
  const auto urls = ListSettings(file_, "urls");
  ASSERT_FALSE(urls.empty());
  for (const SettingValue& setting : urls) {
    EXPECT_STREQ(setting.entry->section, "URLS");
    // Every key listed belongs to URLS, and only Blank, the one the file holds, is marked as set.
    EXPECT_EQ(setting.set, std::string(setting.entry->key) == "Blank") << setting.entry->key;
  }
  EXPECT_EQ(urls.front().value, "http://home/");
  // "URL" is not a section, so it is refused rather than matched as the start of "URLS".
  EXPECT_THROW(ListSettings(file_, "URL"), SettingRefused);
  // Setting in a missing file throws a runtime_error rather than creating the file.
  EXPECT_THROW(SetSetting(dir_.File("absent.ini"), "URLS", "Blank", ""), std::runtime_error);
}

}  // namespace
}  // namespace orbeta
