/*
 * Tests how clipboard text becomes rows of cells and how those rows are pasted into a GridTable.
 * SplitClipboardText breaks lines at CRLF or LF and cells at TAB. PasteCells writes from a target
 * cell, returns how many lines it placed, and adds missing rows either itself or through a
 * caller's row maker. Limits on rows and columns throw before the table changes.
 */
#include "lists/grid_clipboard.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace orbeta {
namespace {

TEST(GridClipboard, SplitsLinesAndCells) {
  const struct {
    std::string text;
    ClipboardCells cells;
  } cases[] = {
      {"", {}},
      {"a", {{"a"}}},
      {"a\tb\r\nc", {{"a", "b"}, {"c"}}},
      {"a\nb\n", {{"a"}, {"b"}}},  // the last line break starts no line
      {"\t\r\n", {{"", ""}}},
      {"x\r\n\r\ny", {{"x"}, {""}, {"y"}}},
  };
  // Empty text gives no rows at all. A line holding only a TAB gives two empty cells, and an empty
  // line between two others is kept as a row of one empty cell.
  for (const auto& c : cases) EXPECT_EQ(SplitClipboardText(c.text), c.cells) << c.text;
}

// Three columns, rows "r1".."r2" in column 0.
GridTable SmallTable() {
  // Columns come first, then rows, as in SetCell(col, row). Row 0 stays empty.
  GridTable table(3, 3);
  table.SetCell(0, 1, "r1");
  table.SetCell(0, 2, "r2");
  return table;
}

std::vector<std::string> Row(const GridTable& table, int row) {
  return {std::string(table.Cell(0, row)), std::string(table.Cell(1, row)), std::string(table.Cell(2, row))};
}

TEST(GridClipboard, PasteWritesFromTheTargetCellAndGrowsRows) {
  GridTable table = SmallTable();
  PasteTarget target;
  target.column = 1;
  target.row = 2;
  // Two lines were pasted from column 1. "c" would fall in column 3 of a 3-column table, so it is
  // dropped. "d" needs row 3, so the table grows to 4 rows.
  EXPECT_EQ(PasteCells(table, SplitClipboardText("a\tb\tc\r\nd"), target), 2);
  ASSERT_EQ(table.RowCount(), 4);
  EXPECT_EQ(Row(table, 2), (std::vector<std::string>{"r2", "a", "b"}));  // "c" has no column
  EXPECT_EQ(Row(table, 3), (std::vector<std::string>{"", "d", ""}));
}

TEST(GridClipboard, OneColumnPasteWritesOnlyTheFirstCellThroughTheRowMaker) {
  GridTable table = SmallTable();
  std::vector<int> made;
  PasteTarget target;
  target.column = 2;
  target.row = 1;
  target.oneColumn = true;
  // The maker is only asked for rows past the end. Rows 1 and 2 exist, so only row 3 is made.
  target.makeRow = [&](int row) {
    table.InsertRow(row);
    table.SetCell(0, row, "made");
    made.push_back(row);
  };
  // In one-column mode each line writes only its first cell, so X, Y and Z never reach the table.
  EXPECT_EQ(PasteCells(table, SplitClipboardText("w1\tX\tY\nw2\nw3\tZ"), target), 3);
  EXPECT_EQ(made, std::vector<int>{3});
  EXPECT_EQ(Row(table, 1), (std::vector<std::string>{"r1", "", "w1"}));
  EXPECT_EQ(Row(table, 2), (std::vector<std::string>{"r2", "", "w2"}));
  EXPECT_EQ(Row(table, 3), (std::vector<std::string>{"made", "", "w3"}));

  // A row maker that makes nothing ends the paste.
  target.row = 3;
  // This maker adds no row, so the paste stops once row 4 is needed, after one line.
  target.makeRow = [](int) {};
  EXPECT_EQ(PasteCells(table, SplitClipboardText("a\nb\nc"), target), 1);
  EXPECT_EQ(table.RowCount(), 4);
}

TEST(GridClipboard, APastePastTheRowLimitChangesNothing) {
  GridTable table = SmallTable();
  PasteTarget target;
  // Two lines starting at the last allowed row would need one row past kMaxRows. The throw leaves
  // the row count at 3, so the check comes before any write.
  target.row = GridTable::kMaxRows - 1;
  EXPECT_THROW(PasteCells(table, SplitClipboardText("a\nb"), target), std::length_error);
  EXPECT_EQ(table.RowCount(), 3);
  target.row = 1;
  target.column = 3;
  // Column 3 lies outside a 3-column table.
  EXPECT_THROW(PasteCells(table, SplitClipboardText("a"), target), std::out_of_range);
}

}  // namespace
}  // namespace orbeta
