/*
 * Checks the grid clipboard helpers on a small table. Copying a rectangle or the whole table joins
 * cells with tabs and rows with CRLF, with no trailing break. Cutting empties only the rectangle.
 * Pasting splits the text into lines and tab-separated parts, writes them from a start cell and
 * grows the table as needed. A paste that would go past GridTable::kMaxCols or kMaxRows returns
 * false and leaves the table as it was, which is checked through FormatGridFile.
 */
#include "lists/cell_clipboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lists/grid_file.h"

namespace orbeta {
namespace {

// 3 columns, a title row and two data rows: "t0 t1 t2", "a b c", "d e f"; column 2 hidden.
GridTable SmallTable() {
  GridTable table(3, 3);
  const char* texts[3][3] = {{"t0", "t1", "t2"}, {"a", "b", "c"}, {"d", "e", "f"}};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) table.SetCell(col, row, texts[row][col]);
  // A zero width hides column 2, yet the copies below still include its cells.
  table.SetColWidth(2, 0);
  return table;
}

std::vector<std::string> Row(const GridTable& table, int row) {
  std::vector<std::string> texts;
  for (int col = 0; col < table.ColCount(); ++col) texts.emplace_back(table.Cell(col, row));
  return texts;
}

TEST(CellClipboardTest, CopiesRectanglesAndEverything) {
  const GridTable table = SmallTable();
  // Rectangles are {left, top, right, bottom}, inclusive: {0, 1, 1, 2} is columns 0 and 1 of rows
  // 1 and 2.
  EXPECT_EQ(CopyCells(table, {0, 1, 1, 2}), "a\tb\r\nd\te");
  EXPECT_EQ(CopyCells(table, {1, 2, 1, 2}), "e");
  EXPECT_EQ(CopyCells(table, {1, 1, 9, 9}), "b\tc\r\ne\tf");  // cut to the table
  EXPECT_EQ(CopyAllCells(table), "t0\tt1\tt2\r\na\tb\tc\r\nd\te\tf");
}

TEST(CellClipboardTest, CutEmptiesOnlyTheRectangle) {
  GridTable table = SmallTable();
  ClearCells(table, {1, 1, 2, 2});
  EXPECT_EQ(CopyAllCells(table), "t0\tt1\tt2\r\na\t\t\r\nd\t\t");
}

TEST(CellClipboardTest, PasteWritesLinesAndPartsAndGrowsTheTable) {
  struct Case {
    int col, row;
    std::string text;
    int cols, rows;
    std::vector<std::vector<std::string>> expectedRows;  // rows 0.. of the result
  };
  // Lines split on CRLF, LF or a lone CR, and a final line break adds no row: "p\nq\rr\r\n" fills
  // rows 1 to 3, and the table grows to 4 rows. Writing "y" at column 3 grows the table to 4
  // columns, and the new cells are empty.
  const std::vector<Case> cases = {
      {1, 1, "x\ty", 3, 3, {{"t0", "t1", "t2"}, {"a", "x", "y"}, {"d", "e", "f"}}},
      {2, 2, "x\ty\r\nz", 4, 4, {{"t0", "t1", "t2", ""}, {"a", "b", "c", ""}, {"d", "e", "x", "y"}, {"", "", "z", ""}}},
      {0, 1, "p\nq\rr\r\n", 3, 4, {{"t0", "t1", "t2"}, {"p", "b", "c"}, {"q", "e", "f"}, {"r", "", ""}}},
      {0, 0, "T\t\tU", 3, 3, {{"T", "", "U"}, {"a", "b", "c"}, {"d", "e", "f"}}},  // paste all: titles too
      {0, 1, "", 3, 3, {{"t0", "t1", "t2"}, {"a", "b", "c"}, {"d", "e", "f"}}},
  };
  for (const Case& c : cases) {
    GridTable table = SmallTable();
    ASSERT_TRUE(PasteGrowing(table, c.col, c.row, c.text)) << c.text;
    EXPECT_EQ(table.ColCount(), c.cols) << c.text;
    ASSERT_EQ(table.RowCount(), c.rows) << c.text;
    for (int row = 0; row < c.rows; ++row) EXPECT_EQ(Row(table, row), c.expectedRows[row]) << c.text;
  }
}

TEST(CellClipboardTest, PastePastTheLimitsChangesNothing) {
  std::string wide;
  // kMaxCols parts, each ended by a tab, leave one more empty part after the last tab.
  for (int part = 0; part < GridTable::kMaxCols; ++part) wide += "x\t";
  const std::vector<std::tuple<int, int, std::string>> cases = {
      {0, 1, wide},  // one part more than the widest table
      {GridTable::kMaxCols - 1, 1, "a\tb"},
      {0, GridTable::kMaxRows - 1, "a\r\nb"},
  };
  for (const auto& [col, row, text] : cases) {
    GridTable table = SmallTable();
    const std::string before = FormatGridFile(table);
    EXPECT_FALSE(PasteGrowing(table, col, row, text)) << col << "," << row;
    EXPECT_EQ(FormatGridFile(table), before);
  }
}

}  // namespace
}  // namespace orbeta
