// Choosing a language from the Language button's menu: what is written, what the windows are
// asked, and the site list a language brings with it.
#include "app/language_choice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lists/grid_file.h"
#include "lists/lists_fixture.h"
#include "platform/ini_file.h"

namespace orbeta {
namespace {

using test::ReadFile;
using test::ScopedEnv;
using test::WriteFile;

// Fixture whose hooks record each call in `calls_`, so tests can check both which window steps a
// language change asks for and their order.
class LanguageChoiceTest : public test::ListsTest {
 protected:
  void SetUp() override {
    // A dictionary of three languages: the list titles in each, and entry 99 empty.
    Dictionary() = TDictionary();
    // All three languages hold each entry. Entry 99 is empty so no site list comes with a language
    // unless `NameSiteList` sets one. The other entries are list titles filled with their own
    // number.
    for (int number : {99, 220, 221, 222, 223, 224, 225, 226, 227, 440, 441, 442, 443, 444, 445, 446, 447, 448, 449})
      Dictionary().AddEntry(number, std::vector<std::string>(3, number == 99 ? "" : std::to_string(number)));
    ListsTest::SetUp();
    // The activate hook really switches the dictionary, so later lookups such as entry 99 read the
    // newly chosen language.
    hooks_.activate = [this](int language) {
      Dictionary().SelectLanguage(static_cast<TLanguage>(language));
      calls_.push_back("activate " + std::to_string(language));
    };
    // The setting and the file both say 2, so choosing 2 must be a no-op and the file can be
    // compared byte for byte.
    Settings.Language = 2;
    WriteFile(ini_, "[Language]\nLanguage=2\n");
    hooks_.translate = [this] { calls_.push_back("translate"); };
    hooks_.buildTabs = [this] { calls_.push_back("tabs"); };
    hooks_.reportError = [this](const std::string&) { calls_.push_back("error"); };
  }
  void TearDown() override {
    Dictionary() = TDictionary();
    ListsTest::TearDown();
  }

  // The language's entry 99 names `siteFile`.
  static void NameSiteList(int language, const std::string& siteFile) {
    // The text is set while the target language is selected, and the active one is restored
    // afterwards, so the test still starts from language 2.
    const TLanguage active = Dictionary().ActiveLanguage();
    Dictionary().SelectLanguage(static_cast<TLanguage>(language));
    Dictionary().SetText(99, siteFile);
    Dictionary().SelectLanguage(active);
  }

  // A site list whose "!" row sorts after the allowing row by name, with its keyword file.
  void WriteLists(const std::string& siteFile, const std::string& keywordBytes = "") {
    // The table is written to disk and then emptied again at the end, so the kiosk's lists are
    // only filled if a language choice loads them from the files.
    SiteList = NewSiteListTable();
    AddSite("A allowed", "museum", "*museum");
    AddSite("B staff", "", "!/staff");
    WriteGridFile(SiteList, dir.File(siteFile));
    // Without bytes an empty keyword table is written; with bytes the keyword file holds them raw,
    // which lets a test make it unreadable.
    if (keywordBytes.empty()) {
      KeywordList = NewKeywordListTable();
      WriteGridFile(KeywordList, dir.File(KeyFileOf(siteFile)));
    } else {
      WriteFile(dir.File(KeyFileOf(siteFile)), keywordBytes);
    }
    SiteList = NewSiteListTable();
  }

  // WINDIR points at the temporary folder, where `ini_` lives.
  ScopedEnv windir_{"WINDIR", dir.path()};
  std::string ini_ = dir.File("Orbeta.ini");
  LanguageChoiceHooks hooks_;
  std::vector<std::string> calls_;
};

TEST_F(LanguageChoiceTest, TheActiveLanguageAgainChangesNothing) {
  EXPECT_FALSE(LanguageItemClick(2, hooks_));
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(ReadFile(ini_), "[Language]\nLanguage=2\n");
}

TEST_F(LanguageChoiceTest, ANewLanguageIsRememberedApartFromTheStartLanguage) {
  // A change returns true, and only activate and translate run because entry 99 names no site
  // list.
  EXPECT_TRUE(LanguageItemClick(3, hooks_));
  EXPECT_EQ(Settings.Language, 3);
  EXPECT_EQ(calls_, (std::vector<std::string>{"activate 3", "translate"}));
  IniFile ini(ini_);
  // The choice goes to CurrentLanguage, while the Language key, the start language, keeps 2.
  EXPECT_EQ(ini.ReadInteger("Language", "CurrentLanguage", 0), 3);
  EXPECT_EQ(ini.ReadInteger("Language", "Language", 0), 2);
}

TEST_F(LanguageChoiceTest, ASettingsFileThatCannotBeWrittenDoesNotStopTheChange) {
  // A folder in the settings file's place cannot be written, even by the super-user.
  std::filesystem::remove(ini_);
  // The language still changes, and the write failure produces no "error" call.
  std::filesystem::create_directory(ini_);
  EXPECT_TRUE(LanguageItemClick(1, hooks_));
  EXPECT_EQ(calls_, (std::vector<std::string>{"activate 1", "translate"}));
  EXPECT_EQ(Settings.Language, 1);
}

TEST_F(LanguageChoiceTest, TheLanguagesSiteListComesInTheFiltersOrder) {
  WriteLists("German.edn");
  NameSiteList(3, "German.edn");
  EXPECT_TRUE(LanguageItemClick(3, hooks_));
  // "tabs" follows only when a site list was loaded.
  EXPECT_EQ(calls_, (std::vector<std::string>{"activate 3", "translate", "tabs"}));
  EXPECT_EQ(CurrentSiteFile, "German.edn");
  EXPECT_EQ(CurrentKeyFile, "German.key");
  ASSERT_EQ(SiteList.RowCount(), 3);
  // Row 1 holds "!/staff" although it was written second, after "A allowed".
  EXPECT_EQ(SiteList.Cell(SiteRecord::HomePage, 1), "!/staff") << "the forbidding row is read first";
  EXPECT_FALSE(CheckSiteUrl("http://museum.example/staff/"));
  EXPECT_TRUE(CheckSiteUrl("http://museum.example/"));
}

TEST_F(LanguageChoiceTest, AnUnreadableKeywordFileIsReportedAndTheOldListsStay) {
  WriteLists("Museum.edn");
  CurrentSiteFile = "Museum.edn";
  CurrentKeyFile = "Museum.key";
  LoadKeywordList();
  LoadSiteList();
  WriteLists("German.edn", "this is no keyword file\n");
  NameSiteList(3, "German.edn");
  EXPECT_TRUE(LanguageItemClick(3, hooks_));
  // The failed keyword file is reported between translate and tabs. The current file names and the
  // lists loaded before stay, so the staff path is still refused.
  EXPECT_EQ(calls_, (std::vector<std::string>{"activate 3", "translate", "error", "tabs"}));
  EXPECT_EQ(CurrentSiteFile, "Museum.edn");
  EXPECT_EQ(SiteList.RowCount(), 3);
  EXPECT_FALSE(CheckSiteUrl("http://museum.example/staff/"));
}

}  // namespace
}  // namespace orbeta
