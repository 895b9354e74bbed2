#include "lists/edit_history.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "lists/grid_file.h"

namespace orbeta {
namespace {

// A table of three data rows "a", "b", "c" in column 0, with a picture on row 2.
GridTable SmallTable() {
  GridTable table(2, 4);
  table.SetCell(0, 0, "Title");
  for (int row = 1; row <= 3; ++row) table.SetCell(0, row, std::string(1, static_cast<char>('a' + row - 1)));
  table.SetCell(1, 2, "x");
  table.SetPicture(1, 2, GridPicture{7, HAlign::Center, VAlign::Center});
  return table;
}

// Everything a table holds that the history must bring back: texts, size and pictures.
std::string Snapshot(const GridTable& table) {
  std::string text = FormatGridFile(table);
  for (int row = 0; row < table.RowCount(); ++row)
    for (int col = 0; col < table.ColCount(); ++col)
      if (const auto picture = table.Picture(col, row))
        text += "p" + std::to_string(col) + "," + std::to_string(row) + "=" + std::to_string(picture->image) + ";";
  return text;
}

// Each kind of change is undone to the table as it was, and redone to the table as it became.
TEST(EditHistoryTest, UndoesAndRedoesEveryKindOfChange) {
  const std::vector<std::pair<const char*, std::function<void(EditHistory&)>>> changes = {
      {"cell", [](EditHistory& h) { h.SetCell(0, 1, "changed"); }},
      {"picture", [](EditHistory& h) { h.SetPicture(1, 2, std::nullopt); }},
      {"insert", [](EditHistory& h) { h.InsertRow(2); }},
      {"delete with picture", [](EditHistory& h) { h.DeleteRow(2); }},
      {"permute",
       [](EditHistory& h) {
         h.PermuteRows(1, {2, 0, 1});
       }},
      {"action of many",
       [](EditHistory& h) {
         const EditHistory::Action action(h);
         h.InsertRow(4);
         h.SetCell(0, 4, "d");
         h.PermuteRows(1, {3, 2, 1, 0});
         h.DeleteRow(1);
         h.SetCell(1, 1, "y");
       }},
  };
  for (const auto& [name, change] : changes) {
    GridTable table = SmallTable();
    EditHistory history(table);
    const std::string before = Snapshot(table);
    change(history);
    const std::string after = Snapshot(table);
    ASSERT_NE(after, before) << name;
    ASSERT_TRUE(history.Undo()) << name;
    EXPECT_EQ(Snapshot(table), before) << name;
    EXPECT_FALSE(history.CanUndo()) << name;
    ASSERT_TRUE(history.Redo()) << name;
    EXPECT_EQ(Snapshot(table), after) << name;
  }
}

TEST(EditHistoryTest, ActionsUndoOneByOneAndANewEditEndsRedo) {
  GridTable table = SmallTable();
  EditHistory history(table);
  history.SetCell(0, 1, "one");
  history.SetCell(0, 1, "two");
  history.SetCell(0, 1, "two");  // no change, no action
  std::string before = std::string(table.Cell(0, 2));
  table.SetCell(0, 2, "typed");  // an in-place edit, told afterwards
  history.CellWasSet(0, 2, before);
  ASSERT_TRUE(history.Undo());
  EXPECT_EQ(table.Cell(0, 2), "b");
  ASSERT_TRUE(history.Undo());
  EXPECT_EQ(table.Cell(0, 1), "one");
  history.SetCell(0, 3, "new");
  EXPECT_FALSE(history.CanRedo());
  EXPECT_FALSE(history.Redo());
  ASSERT_TRUE(history.Undo());
  ASSERT_TRUE(history.Undo());
  EXPECT_EQ(table.Cell(0, 1), "a");
  EXPECT_FALSE(history.Undo());
}

// A change behind the history's back that may have moved rows drops the history: undoing
// would write into the wrong rows. One that is adopted keeps it.
TEST(EditHistoryTest, ChangeElsewhereDropsTheHistoryUnlessAdopted) {
  GridTable table = SmallTable();
  EditHistory history(table);
  history.SetCell(0, 1, "edited");
  table.SetCell(0, 0, "Other title");
  history.Adopt();
  ASSERT_TRUE(history.CanUndo());
  history.SetCell(0, 3, "edited too");
  table.DeleteRow(1);
  EXPECT_FALSE(history.CanUndo());
  EXPECT_FALSE(history.Undo());
  EXPECT_EQ(table.Cell(0, 1), "b");
  EXPECT_EQ(table.Cell(0, 2), "edited too");
}

TEST(EditHistoryTest, KeepsAtMostItsDepth) {
  GridTable table = SmallTable();
  EditHistory history(table, 2);
  for (const char* text : {"1", "2", "3"}) history.SetCell(0, 1, text);
  EXPECT_TRUE(history.Undo());
  EXPECT_TRUE(history.Undo());
  EXPECT_FALSE(history.Undo());
  EXPECT_EQ(table.Cell(0, 1), "1");
}

}  // namespace
}  // namespace orbeta
