/*
 * Checks the helpers the settings loader builds on. LooseStrToInt reads the integer at the start
 * of a text. SplitExtList and JoinExtList convert between a semicolon-separated text and a list
 * with a fixed number of entries. ParseProgramList pairs names with paths in a fixed number of
 * slots. WriteRegValue and DeleteRegValue write and remove registry values. The registry tests set
 * ORBETA_REGISTRY to a temporary directory the fixture owns, so their writes land there.
 */
#include "app/settings_helpers.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace orbeta {
namespace {

using Strings = std::vector<std::string>;

// Leading spaces and a sign are skipped, '$' and '0x' select hexadecimal, and reading stops at the
// first character that is no digit. Text with no digits gives 0. 4294967297 is 2^32 + 1, so it
// wraps to 1 in 32 bits.
TEST(LooseStrToInt, ReadsAsFarAsTheTextIsNumeric) {
  struct Case {
    const char* text;
    std::int32_t value;
  };
  const Case cases[] = {
      {"12abc", 12}, {"  42", 42}, {"-3x", -3}, {"$1F", 31}, {"0x10g", 16},     {"+8", 8},
      {"", 0},       {"abc", 0},   {"-", 0},    {"0x", 0},   {"4294967297", 1},  // wraps
  };
  for (const auto& c : cases) EXPECT_EQ(LooseStrToInt(c.text), c.value) << c.text;
}

// The count, not the text, sets the size: extra items are dropped and missing ones become empty
// strings. Items keep their spaces and empty fields, so a count of 3 with ' .a ;;.c' gives ' .a ',
// '' and '.c'.
TEST(ExtList, SplitsIntoExactlyCountEntries) {
  EXPECT_EQ(SplitExtList(2, ".a;.b;.c"), (Strings{".a", ".b"}));
  EXPECT_EQ(SplitExtList(5, ".a;.b;.c"), (Strings{".a", ".b", ".c", "", ""}));
  EXPECT_EQ(SplitExtList(0, ".a;.b;.c"), Strings{});
  EXPECT_EQ(SplitExtList(3, " .a ;;.c"), (Strings{" .a ", "", ".c"}));
  EXPECT_EQ(SplitExtList(2, ".a;"), (Strings{".a", ""}));
  EXPECT_EQ(JoinExtList({".pdf", ".doc"}), ".pdf;.doc");
  EXPECT_EQ(JoinExtList({}), "");
  // Joining puts one ';' between entries, so splitting exactly as many items as the text holds and
  // joining them gives back the same text.
  EXPECT_EQ(JoinExtList(SplitExtList(3, ".x;.y;.z")), ".x;.y;.z");
}

// Counts from 0 to kMaxExtCount are accepted, while -1 and kMaxExtCount + 1 throw
// std::range_error. An empty text at the maximum count still yields kMaxExtCount empty entries.
TEST(ExtList, CountOutOfRangeIsAnError) {
  EXPECT_THROW(SplitExtList(-1, ".a"), std::range_error);
  EXPECT_THROW(SplitExtList(kMaxExtCount + 1, ".a"), std::range_error);
  EXPECT_EQ(SplitExtList(kMaxExtCount, "").size(), static_cast<std::size_t>(kMaxExtCount));
}

// Items are read as name, path pairs. The pair with an empty name (',x.exe') is skipped without
// using a slot, so Pad lands in slot 1 and slot 2 stays empty.
TEST(ProgramList, PairsNamesAndPathsIntoFreeSlots) {
  const ProgramList list = ParseProgramList("Calc,c:\\calc.exe,,x.exe,Pad,c:\\pad.exe");
  EXPECT_EQ(list[0].Name, "Calc");
  EXPECT_EQ(list[0].Path, "c:\\calc.exe");
  EXPECT_EQ(list[1].Name, "Pad");
  EXPECT_EQ(list[1].Path, "c:\\pad.exe");
  EXPECT_EQ(list[2].Name, "");

  // A name with no path after it fills no slot.
  const ProgramList dangling = ParseProgramList("Only a name");
  EXPECT_EQ(dangling[0].Name, "");

  // Eleven pairs are offered; slot 9 holds the tenth pair, P10, with its path.
  std::string eleven;
  for (int i = 1; i <= 11; ++i) eleven += "P" + std::to_string(i) + ",p" + std::to_string(i) + ",";
  const ProgramList full = ParseProgramList(eleven);
  EXPECT_EQ(full[9].Name, "P10");
  EXPECT_EQ(full[9].Path, "p10");

  // A path of 20000 characters is cut to 9999.
  const ProgramList longPath = ParseProgramList("Long," + std::string(20000, 'x'));
  EXPECT_EQ(longPath[0].Path.size(), 9999u);
}

class RegValueTest : public ::testing::Test {
 protected:
  // Opens the test key read-only and returns what Query leaves in a default Value, so a value that
  // is gone reads back with type reg::kNone.
  reg::Value Query(const std::string& name) {
    reg::Key key;
    EXPECT_EQ(reg::Key::Open(reg::Root::LocalMachine, "\\Software\\Test", false, key), reg::kSuccess);
    reg::Value value;
    key.Query(name, value);
    return value;
  }
  test::TempDir dir_;
  // Declared after dir_, so the directory exists before the override is set and is destroyed after
  // the override ends.
  test::ScopedEnv registry_{"ORBETA_REGISTRY", dir_.path()};
};

TEST_F(RegValueTest, WritesEachType) {
  const auto root = reg::Root::LocalMachine;
  WriteRegValue(root, "\\Software\\Test", "s", "text", kRegString);
  WriteRegValue(root, "\\Software\\Test", "e", "%HOME%", kRegExpandString);
  // 0x0102 is stored as a 4-byte DWORD in little-endian order: 02 01 00 00.
  WriteRegValue(root, "\\Software\\Test", "i", "0x0102", kRegInteger);
  WriteRegValue(root, "\\Software\\Test", "b", "AB", kRegBytes);
  EXPECT_EQ(Query("s").type, reg::kString);
  EXPECT_EQ(Query("s").data, "text");
  EXPECT_EQ(Query("e").type, reg::kExpandString);
  EXPECT_EQ(Query("i").type, reg::kDword);
  EXPECT_EQ(Query("i").data, std::string("\x02\x01\0\0", 4));
  EXPECT_EQ(Query("b").type, reg::kBinary);
  EXPECT_EQ(Query("b").data, "AB");
  // Type 0 keeps the value's type.
  WriteRegValue(root, "\\Software\\Test", "i", "7", kRegKeepType);
  // 'i' already holds a DWORD, so keeping its type stores '7' as the bytes 07 00 00 00.
  EXPECT_EQ(Query("i").data, std::string("\x07\0\0\0", 4));
}

TEST_F(RegValueTest, ReportsTheSystemMessage) {
  const auto root = reg::Root::LocalMachine;
  const std::string cantWrite = reg::SystemErrorMessage(reg::kCantWrite);
  struct Case {
    const char* name;
    int type;
  };
  // An unknown type number and keep-type on a value that does not exist yet both throw
  // std::runtime_error carrying the system text for reg::kCantWrite.
  for (const Case& c : {Case{"unknown type", 9}, Case{"no value yet", kRegKeepType}}) {
    try {
      WriteRegValue(root, "\\Software\\Test", c.name, "x", c.type);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(error.what(), cantWrite) << c.name;
    }
  }
  // Text that is no integer, written as an integer, throws std::invalid_argument instead.
  EXPECT_THROW(WriteRegValue(root, "\\Software\\Test", "i", "twelve", kRegInteger), std::invalid_argument);
}

// Deleting from an absent key must not throw, and the delete with other letter case must not throw
// either. Only after the exact-case delete is the value checked to read as reg::kNone.
TEST_F(RegValueTest, DeleteIgnoresWhatIsMissing) {
  DeleteRegValue("\\Software\\Nowhere", "x");
  WriteRegValue(reg::Root::LocalMachine, "\\Software\\Test", "gone", "1", kRegString);
  DeleteRegValue("\\software\\test", "GONE");
  DeleteRegValue("\\Software\\Test", "gone");
  EXPECT_EQ(Query("gone").type, reg::kNone);
}

}  // namespace
}  // namespace orbeta
