/*
 * Tests controls bound to keys of an INI settings file through a BindingSource: bit fields, flags,
 * integers, radio groups and a grid, then the source's file naming, its refusal to work while
 * disabled and its single write. Each test writes the file through the fixture's Over, binds
 * controls with SetSource, loads them all with Refresh and writes them all with Save, then reads
 * the result back through IniFile. The source and the file stay the same across a test, so later
 * steps see what earlier ones wrote.
 */
#include "admin/bound_controls.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_support.h"

namespace orbeta {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

class BoundControlsTest : public ::testing::Test {
 protected:
  // A source over a settings file holding `text`, enabled.
  BindingSource& Over(const std::string& text) {
    // Rewrites the file on each call, so every case in a loop starts from its own text while
    // reusing the one source_.
    WriteFile(path_, text);
    source_.SetFileName(path_);
    source_.SetEnabled(true);
    return source_;
  }
  TempDir dir_;
  // Built from dir_, so dir_ must stay declared before it: members are constructed in declaration
  // order.
  std::string path_ = dir_.File("Orbeta.ini");
  BindingSource source_;
};

TEST_F(BoundControlsTest, BitFieldLoadsAndSavesItsBitsOnly) {
  struct Case {
    const char* file;  // the key's line, or "" for none
    int position;
    bool grayed, inverted;
    CheckState loaded;
  };
  // Worked values: 9 is binary 1001, so bit 2 is clear and bit 3 set. With AllowGrayed the field
  // is the two bits at the position and the one above: 0x8 gives 10 in bits 3 and 2, read as
  // Grayed, and 12 gives 11, read as the default state.
  const Case cases[] = {
      {"", 0, false, false, CheckState::Checked},       // a missing key reads as 32767
      {"K=yes", 0, false, false, CheckState::Checked},  // so does a key that is no integer
      {"K=9", 2, false, false, CheckState::Unchecked},  // 1001: bit 2 clear
      {"K=9", 3, false, false, CheckState::Checked},    // bit 3 set
      {"K=9", 3, false, true, CheckState::Unchecked},   // inverted
      {"K=0x8", 2, true, false, CheckState::Grayed},    // field 10
      {"K=12", 2, true, false, CheckState::Checked},    // field 11: the default state
  };
  for (const Case& c : cases) {
    BitFieldControl box("box", "S", "K");
    box.SetCheckedValue(c.position);
    box.SetAllowGrayed(c.grayed);
    box.SetInverted(c.inverted);
    box.SetDefaultValue(CheckState::Checked);
    box.SetSource(&Over(std::string("[S]\n") + c.file + "\n"));
    source_.Refresh();
    EXPECT_EQ(box.State(), c.loaded) << c.file << " bit " << c.position;
  }
  // Saving keeps the other bits of the old value.
  for (const auto& [state, written] : {std::pair{CheckState::Checked, "13"}, {CheckState::Unchecked, "9"}}) {
    BitFieldControl box("box", "S", "K");
    box.SetCheckedValue(2);
    box.SetSource(&Over("[S]\nK=9\n"));
    box.SetState(state);
    source_.Save();
    EXPECT_EQ(IniFile(path_).Read("S", "K"), written);
  }
}

// The even position is checked from both sides: turning AllowGrayed on over an odd position
// throws, and so does moving to an odd position once it is on.
TEST_F(BoundControlsTest, BitFieldRefusesAnOddPositionForTwoBits) {
  BitFieldControl box("box", "S", "K");
  box.SetCheckedValue(3);
  EXPECT_THROW(box.SetAllowGrayed(true), EBindingError);
  box.SetCheckedValue(2);
  box.SetAllowGrayed(true);
  try {
    box.SetCheckedValue(5);
    FAIL() << "accepted";
  } catch (const EBindingError& error) {
    EXPECT_STREQ(error.what(), "CheckedValue must be even if AllowGrayed is true");
    EXPECT_EQ(error.helpContext, 6000);
  }
}

TEST_F(BoundControlsTest, FlagsIntegersAndRadiosReadAsTheSettingsLoadDoes) {
  BindingSource& source = Over("[S]\nyes=yes\nthree=3\none=1\nloose=12abc\nodd=5\n");
  FlagControl absentOn("a", "S", "missing", true), yes("b", "S", "yes", true), three("c", "S", "three", true),
      one("d", "S", "one", false), oneAsInteger("e", "S", "three", false, FlagTruth::IntegerIsOne);
  IntegerControl strict("f", "S", "loose", 8), loose("g", "S", "loose", 8, IntegerRead::Loose),
      absent("h", "S", "missing", 8, IntegerRead::Loose);
  RadioGroupControl missing("i", "S", "missing", {0, 1}, 0), other("j", "S", "odd", {0, 1}, 1);
  for (BoundControl* control : std::initializer_list<BoundControl*>{&absentOn, &yes, &three, &one, &oneAsInteger,
                                                                    &strict, &loose, &absent, &missing, &other})
    control->SetSource(&source);
  source.Refresh();
  EXPECT_TRUE(absentOn.Checked());
  EXPECT_FALSE(yes.Checked());
  EXPECT_FALSE(three.Checked());
  EXPECT_TRUE(one.Checked());
  EXPECT_FALSE(oneAsInteger.Checked());
  // A strict read falls back to the default 8 for "12abc"; a loose read keeps its leading digits.
  EXPECT_EQ(strict.Text(), "8");
  EXPECT_EQ(loose.Text(), "12");
  EXPECT_EQ(absent.Text(), "8");
  // The missing key takes the default 0 and is written at Save; 5 is not among the values {0, 1},
  // so no button is chosen and Save leaves that key as it was.
  EXPECT_EQ(missing.Chosen(), 0u);
  EXPECT_EQ(other.Chosen(), std::nullopt);
  source.Save();
  const IniFile saved(path_);
  EXPECT_EQ(saved.Read("S", "yes"), "0");
  EXPECT_EQ(saved.Read("S", "missing"), "0") << "the radio group writes its number";
  EXPECT_EQ(saved.Read("S", "odd"), "5") << "no chosen button: nothing written";
}

TEST_F(BoundControlsTest, NumericEditsTakeDigitsAndWriteHex) {
  EXPECT_TRUE(IntegerControl::AcceptsKey(U'7'));
  EXPECT_TRUE(IntegerControl::AcceptsKey(U'\b'));
  EXPECT_FALSE(IntegerControl::AcceptsKey(U'a'));
  EXPECT_FALSE(IntegerControl::AcceptsKey(U'-'));
  EXPECT_EQ(IntegerControl::DigitsOf("1a2\n3"), "123");
  IntegerControl hex("n", "S", "K", 0);
  hex.SetWriteAsHex(true);
  hex.SetSource(&Over("[S]\n"));
  hex.EditText("255");
  source_.Save();
  // 255 written as hex: the 0x prefix and four digits, 00FF.
  EXPECT_EQ(IniFile(path_).Read("S", "K"), "0x00FF");
}

TEST_F(BoundControlsTest, ProgramGridJoinsItsCellsWithoutCutting) {
  // The two sizes give 20 cells, taken two at a time from the comma list, so Cell(1, 0) is the
  // third item, "c".
  GridControl grid("grid", "K", "P", 10, 2);
  grid.SetSource(&Over("[K]\nP=a,b,c\n"));
  grid.SetCell(3, 1, "kept");
  source_.Refresh();
  EXPECT_EQ(grid.Cell(0, 0), "a");
  EXPECT_EQ(grid.Cell(1, 0), "c");
  EXPECT_EQ(grid.Cell(3, 1), "kept") << "cells beyond the value keep their text";
  EXPECT_FALSE(grid.Modified()) << "cells set by the program are no modification";

  GridControl fresh("fresh", "K", "P", 10, 2);
  fresh.SetSource(&source_);
  fresh.EditCell(0, 0, "Calc");
  const std::string longPath = "/opt/" + std::string(300, 'x') + "/calc";
  fresh.EditCell(0, 1, longPath);
  // Detached so that only fresh writes key P at Save.
  grid.SetSource(nullptr);
  source_.Save();
  EXPECT_TRUE(fresh.Modified());
  // All 20 cells are joined with 19 commas: Calc, the path of over 300 characters in full, and 18
  // empty cells.
  EXPECT_EQ(IniFile(path_).Read("K", "P"), "Calc," + longPath + std::string(18, ','));
  GridControl reread("reread", "K", "P", 10, 2);
  reread.SetSource(&source_);
  source_.Refresh();
  EXPECT_EQ(reread.Cell(0, 1), longPath);
}

TEST_F(BoundControlsTest, SourceNamesItsFileAndRefusesWorkWhileDisabled) {
  WriteFile(dir_.File("ORBETA.INI"), "[S]\nK=1\n");
  // An existing file whose name differs only in case is used as it stands; orbeta.cfg maps onto it
  // too, and another name just gets the .ini extension.
  EXPECT_EQ(BindingSource::IniFileNameOf(dir_.File("ORBETA.INI")), dir_.File("ORBETA.INI"));
  EXPECT_EQ(BindingSource::IniFileNameOf(dir_.File("Orbeta.ini")), dir_.File("ORBETA.INI"));
  EXPECT_EQ(BindingSource::IniFileNameOf(dir_.File("orbeta.cfg")), dir_.File("ORBETA.INI"));
  EXPECT_EQ(BindingSource::IniFileNameOf(dir_.File("other.cfg")), dir_.File("other.ini"));

  // A fresh source is not enabled, so Save and a control's Refresh both throw, naming the control.
  BindingSource source;
  FlagControl flag("IniPrint", "S", "K", true);
  flag.SetSource(&source);
  try {
    source.Save();
    FAIL() << "saved";
  } catch (const EIllicitIniSourceOp& error) {
    EXPECT_STREQ(error.what(), "Save of IniPrint failed: inisrc not enabled");
  }
  try {
    flag.Refresh();
    FAIL() << "loaded";
  } catch (const EIllicitIniSourceOp& error) {
    EXPECT_STREQ(error.what(), "Refresh of IniPrint failed: inisrc not enabled");
  }
  source.SetFileName(dir_.File("Orbeta.ini"));
  flag.Refresh();  // enables the source
  EXPECT_TRUE(source.Enabled());
  flag.SetChecked(false);
  // The write goes to ORBETA.INI, the name IniFileNameOf gives, not to the name that was set.
  source.Save();
  EXPECT_EQ(IniFile(dir_.File("ORBETA.INI")).Read("S", "K"), "0");
  EXPECT_FALSE(std::filesystem::exists(dir_.File("Orbeta.ini"))) << "a second file appeared";
}

// A control whose write fails, as a full disk would.
struct FailingControl : BoundControl {
  FailingControl() : BoundControl("failing", "S", "Z") {}
  void Load(const IniFile&) override {}
  void Save(IniFile&) const override { throw std::system_error(ENOSPC, std::generic_category(), "write"); }
};

TEST_F(BoundControlsTest, SaveIsOneWriteAndLoadsRunReactionsInOrder) {
  const std::string before = "[S]\nA=1\nB=0\n";
  BindingSource& source = Over(before);
  FlagControl a("a", "S", "A", false), b("b", "S", "B", true);
  std::vector<std::string> order;
  a.Observe([&] { order.push_back("a"); });
  b.Observe([&] { order.push_back("b"); });
  // The list is cleared so that only the reactions to the load are counted; they run in the order
  // the controls were bound.
  b.SetChecked(true);
  order.clear();
  a.SetSource(&source);
  b.SetSource(&source);
  source.Refresh();
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(source.Modified());

  a.SetChecked(false);
  FailingControl failing;
  failing.SetSource(&source);
  // Save writes the file in one go, so a control throwing during Save leaves it untouched, even
  // with a change made to a control bound before it.
  EXPECT_THROW(source.Save(), std::system_error);
  EXPECT_EQ(ReadFile(path_), before) << "a failed save changed the file";
}

}  // namespace
}  // namespace orbeta
