/*
 * Tests IniFile, which answers Read, ReadString and ReadInteger from the text it loaded and writes
 * changes back by rewriting the file. HoldWrites defers that rewrite until CommitWrites. The
 * fixture's Load writes exact bytes to one path in a fresh temporary folder and opens them, so
 * each test controls its input precisely. The tests then check lookups and the exact bytes a write
 * leaves on disk. Section and key names match regardless of case, and a write keeps untouched
 * lines and the file's own line ending.
 */
#include "platform/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>
#include <utility>
#include <vector>

#include "support/test_support.h"

namespace orbeta {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

class IniFileTest : public ::testing::Test {
 protected:
  // The text is written before the IniFile is built, so the object parses exactly these bytes; a
  // later Load in the same test replaces whatever an earlier write left at path_.
  IniFile Load(const std::string& text) {
    WriteFile(path_, text);
    return IniFile(path_);
  }
  TempDir dir_;
  // Declared after dir_, so the temporary folder exists when the path is built; members initialise
  // in declaration order.
  std::string path_ = dir_.File("Orbeta.ini");
};

TEST_F(IniFileTest, ReadsWithWindowsProfileSemantics) {
  // CR LF and bare LF lines are mixed on purpose, since both must end a line. Blanks around names
  // and unquoted values are trimmed, so "  Toolbar  =  1  " reads as key Toolbar with value 1.
  const IniFile ini = Load(
      "; a comment\r\n"
      "[Navigator Params]\r\n"
      "  Toolbar  =  1  \r\n"
      "Quoted=\"  kept blanks  \"\r\n"
      "Single='x'\r\n"
      "Half=\"open\n"
      "Empty=\n"
      "Equals=a=b\n"
      "[navigator design]\n"
      "Use Tab Pictos=1\n"
      "[ Navigator Params ]\n"
      "Toolbar=second section with the same name is not read\n");
  EXPECT_EQ(ini.Read("NAVIGATOR PARAMS", "toolbar"), "1");
  // Matching quotes around a whole value are stripped and the blanks inside them survive; a lone
  // opening quote, as in Half, stays part of the value.
  EXPECT_EQ(ini.Read("Navigator Params", "Quoted"), "  kept blanks  ");
  EXPECT_EQ(ini.Read("Navigator Params", "Single"), "x");
  EXPECT_EQ(ini.Read("Navigator Params", "Half"), "\"open");
  // Only the first '=' separates key from value.
  EXPECT_EQ(ini.Read("Navigator Params", "Equals"), "a=b");
  EXPECT_EQ(ini.Read("Navigator Design", "Use Tab Pictos"), "1");
  // Missing and empty are different things.
  EXPECT_EQ(ini.Read("Navigator Params", "Empty"), "");
  EXPECT_EQ(ini.Read("Navigator Params", "Absent"), std::nullopt);
  // A missing section gives nullopt, just like a missing key.
  EXPECT_EQ(ini.Read("No Such Section", "Toolbar"), std::nullopt);
  EXPECT_EQ(ini.ReadString("Navigator Params", "Empty", "default"), "");
  EXPECT_EQ(ini.ReadString("Navigator Params", "Absent", "default"), "default");
  // A comment line is never parsed as a key.
  EXPECT_EQ(ini.Read("Navigator Params", "; a comment"), std::nullopt);
}

TEST_F(IniFileTest, ReadsIntegers) {
  // Both 0x and $ mark hexadecimal, so 0x10 gives 16 and $20 gives 32.
  const IniFile ini = Load("[S]\nhex=0x10\ndollar=$20\nneg=-4\nbad=12x\nempty=\n");
  EXPECT_EQ(ini.ReadInteger("S", "hex", 0), 16);
  EXPECT_EQ(ini.ReadInteger("S", "dollar", 0), 32);
  EXPECT_EQ(ini.ReadInteger("S", "neg", 0), -4);
  // Text that does not parse as a whole, an empty value and a missing key all yield the given
  // default, here 7.
  EXPECT_EQ(ini.ReadInteger("S", "bad", 7), 7);
  EXPECT_EQ(ini.ReadInteger("S", "empty", 7), 7);
  EXPECT_EQ(ini.ReadInteger("S", "absent", 7), 7);
}

TEST_F(IniFileTest, WritesKeepUntouchedLinesAndTheFilesLineEnds) {
  // The same edits run once on a CR LF file and once on an LF file; each round reloads path_
  // through Load, so the rounds stay independent.
  for (const std::string end : {"\r\n", "\n"}) {
    auto lines = [&end](std::initializer_list<const char*> all) {
      std::string text;
      // Every line gets the round's ending, the last one included, and this builds both the
      // starting file and the expected result.
      for (const char* line : all) text += line + end;
      return text;
    };
    IniFile ini = Load(lines({"; kiosk settings", "[URLS]", "Blank=http://home/", "", "[Security]", "HotKey=0"}));
    ini.WriteString("urls", "BLANK", "http://new/");  // replaced in place, key spelling kept
    ini.WriteString("URLS", "hk1", "114");            // appended to its section
    // A section not present yet is appended at the end of the file after a blank line.
    ini.WriteInteger("Language", "Language", 3);      // new section at the end
    // Only the key's line goes; the [Security] header stays.
    ini.DeleteKey("security", "hotkey");
    // hk1 lands right after the last key of [URLS], before the blank line that separated it from
    // [Security].
    EXPECT_EQ(ReadFile(path_), lines({"; kiosk settings", "[URLS]", "Blank=http://new/", "hk1=114", "", "[Security]",
                                      "", "[Language]", "Language=3"}));
    // A fresh IniFile reads the file back, showing the write reached disk and not only the
    // in-memory copy.
    EXPECT_EQ(IniFile(path_).Read("URLS", "hk1"), "114");
    ini.EraseSection("URLS");
    // EraseSection removes the header and its keys; the remaining names come back in file order
    // with their stored spelling.
    EXPECT_EQ(IniFile(path_).SectionNames(), (std::vector<std::string>{"Security", "Language"}));
  }
  // A last line without a break stays so.
  IniFile unfinished = Load("[S]\r\na=1");
  unfinished.WriteString("S", "a", "2");
  // The replaced value keeps the CR LF of the first line and adds no break after the last one.
  EXPECT_EQ(ReadFile(path_), "[S]\r\na=2");
}

TEST_F(IniFileTest, MissingFileReadsEmptyAndIsCreatedByAWrite) {
  // The file does not exist yet; construction still succeeds and the object holds no sections.
  IniFile ini(dir_.File("new.ini"));
  EXPECT_TRUE(ini.SectionNames().empty());
  ini.WriteString("System", "AutoSave", "1");
  // A new file gets CR LF line ends, since there is no existing ending to copy.
  EXPECT_EQ(ReadFile(dir_.File("new.ini")), "[System]\r\nAutoSave=1\r\n");
  EXPECT_EQ(IniFile(dir_.File("new.ini")).KeyNames("system"), std::vector<std::string>{"AutoSave"});
}

TEST_F(IniFileTest, WriteReplacesTheFileAtomicallyAndKeepsItsMode) {
  IniFile ini = Load("[S]\na=1\n");
  ::chmod(path_.c_str(), 0600);
  const auto modeBefore = std::filesystem::status(path_).permissions();
  ini.WriteString("S", "a", "2");
  EXPECT_EQ(std::filesystem::status(path_).permissions(), modeBefore);
  std::size_t files = 0;
  // Counts every entry in the test folder; only the ini file itself may remain after the replace.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_.path())) ++files;
  EXPECT_EQ(files, 1u) << "a temporary file was left behind";
}

TEST_F(IniFileTest, FailedWriteReportsTheFile) {
  // None of these folders exist, so the write cannot create its file.
  IniFile ini(dir_.File("no/such/folder/x.ini"));
  try {
    ini.WriteString("S", "k", "v");
    FAIL() << "no error";
  } catch (const std::system_error& error) {
    // The exception text must contain the path, so the failure can be traced to its file.
    EXPECT_NE(std::string(error.what()).find("no/such/folder/x.ini"), std::string::npos);
  }
}

TEST_F(IniFileTest, LineBreaksInAWriteNeverMakeLinesOfTheirOwn) {
  IniFile ini = Load("[URLS]\nBlank=x\n");
  // CR, LF and CR LF in a value each become one space, so the value cannot start a new line or a
  // section header of its own.
  ini.WriteString("URLS", "Blank", "http://home/\r\n[Security]\nSecurity OFF=1");
  ini.WriteString("URLS", "new key", "a\rb");
  EXPECT_EQ(ReadFile(path_), "[URLS]\nBlank=http://home/ [Security] Security OFF=1\nnew key=a b\n");
  // Read back, there is no Security section: the injected header stayed inside the value.
  EXPECT_EQ(IniFile(path_).Read("Security", "Security OFF"), std::nullopt);
}

// A name either reads back as written or is refused, leaving the file as it was.
TEST_F(IniFileTest, NamesThatCannotReadBackAreRefused) {
  const std::string before = "[S]\r\na=1\r\n";
  IniFile ini = Load(before);
  // Each pair holds something that would parse back as a different name: a line break, a zero
  // byte, '=', a leading ';' or '[' in a key, or a break, ']' or zero byte in a section name.
  const std::vector<std::pair<std::string, std::string>> refused{
      {"S", "new\nkey"}, {"S", std::string("a\0b", 3)}, {"S", "a=b"}, {"S", " ;comment"}, {"S", "[T"}, {"a\r\nb", "k"},
      {"a]b", "k"},      {std::string("\0", 1), "k"},
  };
  for (const auto& [section, key] : refused) {
    SCOPED_TRACE(section + "/" + key);
    EXPECT_THROW(ini.WriteString(section, key, "x"), std::invalid_argument);
    // Each refusal leaves the file byte for byte as it was.
    EXPECT_EQ(ReadFile(path_), before);
  }
  // Empty names, and keys that differ only after a zero byte, are names of their own.
  ini.WriteString("", "", "empty");
  // Brackets inside a key, not at its start, are accepted.
  ini.WriteString("S", "a[b]", "brackets inside");
  // Zero bytes in key names are written by hand here because WriteString refuses them. 19 is the
  // byte length of the literal: 5 for the header line plus 7 for each key line. It is needed so
  // that the zeros are kept.
  const IniFile again = Load(ReadFile(path_) + std::string("[Z]\r\na\0b=1\r\na\0c=2\r\n", 19));
  EXPECT_EQ(again.Read("", ""), "empty");
  EXPECT_EQ(again.Read("S", "a[b]"), "brackets inside");
  EXPECT_EQ(again.Read("Z", std::string("a\0c", 3)), "2");
  // "a" matches neither key, because names are compared as whole byte strings and not cut at the
  // zero byte.
  EXPECT_EQ(again.Read("Z", "a"), std::nullopt);
}

TEST_F(IniFileTest, HeldWritesReplaceTheFileOnceOnCommit) {
  IniFile ini = Load("[S]\na=1\n");
  // From here on, writes change only the object's own copy until CommitWrites.
  ini.HoldWrites();
  ini.WriteString("S", "a", "2");
  ini.WriteString("S", "b", "3");
  EXPECT_EQ(ReadFile(path_), "[S]\na=1\n") << "a held write reached the file";
  // Reads see held writes at once.
  EXPECT_EQ(ini.Read("S", "b"), "3");
  ini.CommitWrites();
  // Both held changes arrive in a single rewrite.
  EXPECT_EQ(ReadFile(path_), "[S]\na=2\nb=3\n");
  {
    // dropped goes out of scope with its write still held.
    IniFile dropped(path_);
    dropped.HoldWrites();
    dropped.WriteString("S", "a", "9");
  }
  EXPECT_EQ(IniFile(path_).Read("S", "a"), "2") << "writes without a commit must be dropped";
}

}  // namespace
}  // namespace orbeta
