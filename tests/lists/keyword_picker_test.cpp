/*
 * Exercises KeywordPicker, the logic behind the keyword editor, on a three-keyword file without
 * any window. Show marks the rows named by a code string, and cell actions flip marks or set icon
 * numbers. Accept writes the file when anything changed and returns the chosen codes and words,
 * while Cancel reads the file back. Prepare dates the file a day back so that a later write shows
 * as a new modification time, and each case calls it again to start from the same file and flags.
 */
#include "lists/keyword_picker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "lists/grid_file.h"
#include "lists/lists_fixture.h"

namespace orbeta {
namespace {

using K = KeywordRecord;
namespace fs = std::filesystem;

class KeywordPickerTest : public test::ListsTest {
 protected:
  void SetUp() override {
    ListsTest::SetUp();
    Prepare();
  }

  // A keyword file of three keywords, read into the list; the sites grid awaits a refill.
  void Prepare() {
    KeywordList = NewKeywordListTable();
    CurrentKeyFile = "kiosk.key";
    WriteKeywordListTitles();
    AddKeyword("Museums", "a1B");
    AddKeyword("Maps", "zz9");
    AddKeyword("Zoos", "Zo0", "1");
    WriteGridFile(KeywordList, CurrentKeyFile);
    ReadKeywordFile();
    // An old time on the file tells a write afterwards.
    fs::last_write_time(CurrentKeyFile, fs::file_time_type::clock::now() - std::chrono::hours(24));
    writtenBefore_ = fs::last_write_time(CurrentKeyFile);
    KeywordsChanged = false;
    // SitesChanged starts true so that every case can check the picker never clears it.
    SitesChanged = true;
  }

  bool Written() const { return fs::last_write_time(CurrentKeyFile) != writtenBefore_; }

  KeywordPicker picker_;
  fs::file_time_type writtenBefore_;
};

TEST_F(KeywordPickerTest, ScenariosGiveTheFileFlagsAndResult) {
  struct Case {
    const char* name;
    const char* codes;
    std::function<void(KeywordPicker&)> act;
    bool ok;
    bool written;
    bool keywordsChanged;
    bool namesEdited;
    const char* resultCodes;
    const char* resultTypes;
  };
  // Selection alone writes nothing. A tab flip, a word edit, even one typed back to its old text,
  // or a validated cell counts as a change that OK writes and Cancel drops.
  const Case cases[] = {
      {"selection only, OK", "a1B", [](KeywordPicker& p) { p.ToggleChosen(3); }, true, false, false, false, "a1BZo0",
       "Museums, Zoos"},
      {"tab flipped, OK", "", [](KeywordPicker& p) { p.ActivateCell(K::TabMark, 1); }, true, true, true, false, "", ""},
      {"tab flipped, Cancel", "", [](KeywordPicker& p) { p.ActivateCell(K::TabMark, 1); }, false, false, false, false,
       "", ""},
      {"word typed and typed back, OK", "zz9",
       [](KeywordPicker& p) {
         p.WordEditStarted(2);
         p.WordTyped("Mapsx");
         p.WordTyped("Maps");
       },
       true, true, true, true, "zz9", "Maps"},
      {"grid key, Cancel", "zz9", [](KeywordPicker& p) { p.GridRowsChanged(); }, false, false, false, true, "", ""},
      {"cell validated unchanged, OK", "", [](KeywordPicker& p) { p.CellValidated(); }, true, true, true, false, "",
       ""},
      {"codes with a trailing single character", "zz9a1Bq", [](KeywordPicker&) {}, true, false, false, false, "a1Bzz9",
       "Museums, Maps"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prepare();
    // Show clears KeywordNamesEdited, so a flag set beforehand shows that Show ran.
    KeywordNamesEdited = true;
    picker_.Show(c.codes);
    EXPECT_FALSE(KeywordNamesEdited);
    c.act(picker_);
    if (c.ok) {
      const KeywordSelection result = picker_.Accept();
      EXPECT_EQ(result.codes, c.resultCodes);
      EXPECT_EQ(result.types, c.resultTypes);
    } else {
      picker_.Cancel();
      EXPECT_EQ(KeywordList.Cell(K::Hidden, 1), "0");  // read back from the file
    }
    EXPECT_EQ(Written(), c.written);
    EXPECT_EQ(KeywordsChanged, c.keywordsChanged);
    EXPECT_TRUE(SitesChanged);  // an earlier refill of the sites grid is kept
    EXPECT_EQ(KeywordNamesEdited, c.namesEdited);
  }
}

TEST_F(KeywordPickerTest, ShowChoosesTheRowsOfTheCodesWithTheirMark) {
  KeywordList.SetCell(K::Selected, 1, "1");  // a choice left from an earlier showing
  // Zo0 is row 3 and zz9 is row 2, while "xxx" matches nothing. FirstChosenRow follows the order
  // of the codes, giving 3, and the leftover choice on row 1 loses its value and its picture.
  picker_.Show("Zo0xxxzz9");
  EXPECT_EQ(picker_.FirstChosenRow(), 3);
  EXPECT_EQ(KeywordList.Cell(K::Selected, 1), "0");
  EXPECT_FALSE(KeywordList.Picture(K::SelectMark, 1));
  EXPECT_EQ(KeywordList.Picture(K::SelectMark, 2)->image, kSelectedImage);
  EXPECT_EQ(SelectedKeywords().codes, "zz9Zo0");
  // Activating a selection mark unchooses row 3 without counting as a change.
  picker_.ActivateCell(K::SelectMark, 3);
  EXPECT_EQ(KeywordList.Cell(K::Selected, 3), "0");
  EXPECT_FALSE(picker_.Changed());
  picker_.Show("qqq");
  EXPECT_EQ(picker_.FirstChosenRow(), -1);

  // The tab mark: "1" gives a tab, anything else none.
  const std::pair<const char*, const char*> flips[] = {{"1", "0"}, {"0", "1"}, {"", "1"}, {" 1", "0"}};
  // A cell that reads as 1, whether "1" or " 1", turns to "0", and anything else, including empty,
  // turns to "1". The picture follows the new value.
  for (const auto& [before, after] : flips) {
    KeywordList.SetCell(K::Hidden, 1, before);
    picker_.ToggleTab(1);
    EXPECT_EQ(KeywordList.Cell(K::Hidden, 1), after);
    EXPECT_EQ(KeywordList.Picture(K::TabMark, 1)->image, *after == '1' ? kHiddenTabImage : kShownTabImage);
  }
  EXPECT_TRUE(picker_.Changed());
}

TEST_F(KeywordPickerTest, TheIconChooserSetsTheNumberAndItsPicture) {
  int next = 0;
  picker_.SetIconChooser([&](int current) {
    // The chooser is asked with row 2's current number.
    EXPECT_EQ(current, CellNumber(KeywordList.Cell(K::IconNumber, 2)));
    return next;
  });
  picker_.Show("");
  next = 4;  // the number it has: nothing changes
  EXPECT_FALSE(picker_.ActivateCell(K::Icon, 2));
  EXPECT_FALSE(picker_.Changed());
  next = 9;
  // A different number is stored as text and drawn as that image, and it marks the picker changed.
  EXPECT_TRUE(picker_.ActivateCell(K::Icon, 2));
  EXPECT_EQ(KeywordList.Cell(K::IconNumber, 2), "9");
  EXPECT_EQ(KeywordList.Picture(K::Icon, 2)->image, 9);
  EXPECT_TRUE(picker_.Changed());
  next = 3;
  // Number 3 is accepted but leaves the cell with no picture, while 5 gives one.
  EXPECT_TRUE(picker_.ChooseIcon(2));
  EXPECT_FALSE(KeywordList.Picture(K::Icon, 2));
  next = 5;
  EXPECT_TRUE(picker_.ChooseIcon(2));
  EXPECT_EQ(KeywordList.Picture(K::Icon, 2)->image, 5);
}

TEST_F(KeywordPickerTest, NewRowsHaveAFreshCodeAndDeletingTheLastLeavesOne) {
  picker_.Show("");
  InsertNewKeywordRow(2);  // as the Insert key makes it
  // AddRow appends after Zoos, at row 5, with the same defaults as the inserted row.
  const int added = picker_.AddRow();
  EXPECT_EQ(added, 5);
  for (int row : {2, added}) {
    EXPECT_EQ(KeywordList.Cell(K::Code, row).size(), 3u);
    EXPECT_EQ(FindKeywordCode(KeywordList.Cell(K::Code, row)), row);
    EXPECT_EQ(KeywordList.Cell(K::Word, row), "");
    EXPECT_EQ(KeywordList.Cell(K::Selected, row), "0");
    EXPECT_EQ(KeywordList.Cell(K::Hidden, row), "1");
    EXPECT_EQ(KeywordList.Cell(K::IconNumber, row), "4");
    EXPECT_EQ(KeywordList.Picture(K::TabMark, row)->image, kHiddenTabImage);
    EXPECT_EQ(KeywordList.Picture(K::Icon, row)->image, 4);
  }
  // The inserted row pushed Maps down to row 3.
  EXPECT_EQ(KeywordList.Cell(K::Code, 3), "zz9");

  // Deleting row 5 returns 4, and row 0, the title row, returns -1.
  EXPECT_EQ(picker_.DeleteRow(added), 4);
  EXPECT_EQ(picker_.DeleteRow(0), -1);  // the title row stays
  while (KeywordList.RowCount() > 2) picker_.DeleteRow(1);
  const std::string lastCode(KeywordList.Cell(K::Code, 1));
  // Deleting the only keyword leaves a blank row with a newly made code instead of an empty list.
  EXPECT_EQ(picker_.DeleteRow(1), 1);
  ASSERT_EQ(KeywordList.RowCount(), 2);
  EXPECT_EQ(KeywordList.Cell(K::Word, 1), "");
  EXPECT_EQ(KeywordList.Cell(K::Code, 1).size(), 3u);
  EXPECT_NE(KeywordList.Cell(K::Code, 1), lastCode);
  // Deletions count as changes, so Accept writes the file and sets KeywordsChanged.
  picker_.Accept();
  EXPECT_TRUE(Written());
  EXPECT_TRUE(KeywordsChanged);
}

TEST_F(KeywordPickerTest, FailuresKeepTheEditsOrTellTheTabsToRebuild) {
  picker_.Show("");
  picker_.ToggleTab(1);
  const std::string goodFile = CurrentKeyFile;
  // A path inside a folder that does not exist makes Accept throw. The tab edit and Changed
  // survive, and KeywordsChanged stays false.
  CurrentKeyFile = "missing/folder/kiosk.key";
  EXPECT_ANY_THROW(picker_.Accept());
  EXPECT_TRUE(picker_.Changed());  // OK can be tried again
  EXPECT_FALSE(KeywordsChanged);
  EXPECT_EQ(KeywordList.Cell(K::Hidden, 1), "1");

  // Cancel over a damaged file: the error goes up, and the tabs learn that the list changed.
  CurrentKeyFile = goodFile;
  // A file that is not a list makes Cancel's read-back throw, but KeywordsChanged is still set and
  // SitesChanged stays true.
  test::WriteFile(CurrentKeyFile, "not a list\r\n");
  EXPECT_ANY_THROW(picker_.Cancel());
  EXPECT_TRUE(KeywordsChanged);
  EXPECT_TRUE(SitesChanged);
}

}  // namespace
}  // namespace orbeta
