/*
 * Tests GridTable, whose cells are indexed column first and whose pictures belong to cells. Row
 * operations must carry texts and pictures together. Resizing keeps what fits, and Clear keeps the
 * shape, widths and hidden flags. Size limits and out-of-range indexes throw. A seeded random run
 * compares the table with a plain model through thousands of edits, block-based texts and a copy,
 * and CellNumber's parsing rules close the file.
 */
#include "lists/grid_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace orbeta {
namespace {

// A table whose rows carry their original index as text in column 0, with a picture in
// column 1 of every row holding the same number.
GridTable NumberedRows(int rows) {
  // The picture's image equals the row number, so Labels can tell whether a picture travelled with
  // its text.
  GridTable table(3, rows);
  for (int row = 0; row < rows; ++row) {
    table.SetCell(0, row, std::to_string(row));
    table.SetPicture(1, row, GridPicture{row, HAlign::Left, VAlign::Bottom});
  }
  return table;
}

// Column 0 of every row, and whether each row's picture still matches its text.
std::vector<std::string> Labels(const GridTable& table) {
  std::vector<std::string> labels;
  for (int row = 0; row < table.RowCount(); ++row) {
    std::string label(table.Cell(0, row));
    const auto picture = table.Picture(1, row);
    // For an empty label any picture is a mismatch. Otherwise the picture must exist and its image
    // must spell the label.
    if (label.empty() ? picture.has_value() : (!picture || std::to_string(picture->image) != label))
      label += "(picture lost)";
    labels.push_back(label);
  }
  return labels;
}

using Labels_ = std::vector<std::string>;

TEST(GridTable, RowOperationsMoveTextsAndPicturesTogether) {
  GridTable table = NumberedRows(5);
  // MoveRow takes row 1 out and puts it back at index 3, giving 0, 2, 3, 1, 4.
  table.MoveRow(1, 3);
  EXPECT_EQ(Labels(table), (Labels_{"0", "2", "3", "1", "4"}));
  table.MoveRow(3, 1);
  EXPECT_EQ(Labels(table), (Labels_{"0", "1", "2", "3", "4"}));
  // Two swaps of the same rows cancel out, which the next check relies on.
  table.SwapRows(0, 4);
  table.SwapRows(0, 4);
  table.InsertRow(2);
  EXPECT_EQ(Labels(table), (Labels_{"0", "1", "", "2", "3", "4"}));
  table.DeleteRow(0);
  EXPECT_EQ(Labels(table), (Labels_{"1", "", "2", "3", "4"}));
  // Starting at row 2, new position i takes old row 2 + p[i]. The old "2", "3", "4" become "4",
  // "2", "3".
  table.PermuteRows(2, {2, 0, 1});
  EXPECT_EQ(Labels(table), (Labels_{"1", "", "4", "2", "3"}));
  // AppendRow returns the new row's index, 5 here.
  EXPECT_EQ(table.AppendRow(), 5);
  EXPECT_EQ(Labels(table), (Labels_{"1", "", "4", "2", "3", ""}));
  EXPECT_EQ(table.Picture(1, 2), (GridPicture{4, HAlign::Left, VAlign::Bottom}));
  // {0, 0} is not a permutation.
  EXPECT_THROW(table.PermuteRows(1, {0, 0}), std::invalid_argument);
}

TEST(GridTable, ResizingKeepsWhatFitsAndClearingKeepsTheShape) {
  GridTable table = NumberedRows(4);
  table.SetCell(2, 3, "last");
  table.SetColumnHidden(1, true);
  table.SetColWidth(0, 0);

  table.ResizeColumns(2);
  table.ResizeColumns(3);
  // The column dropped by ResizeColumns(2) comes back empty, not with its old text.
  EXPECT_EQ(table.Cell(2, 3), "");  // the dropped column comes back empty
  table.ResizeRows(2);
  table.ResizeRows(4);
  // Rows 2 and 3 come back with neither text nor picture.
  EXPECT_EQ(Labels(table), (Labels_{"0", "1", "", ""}));

  // Clear empties texts and pictures but keeps the counts, the zero width of column 0 and the
  // hidden flag of column 1.
  table.Clear();
  EXPECT_EQ(table.ColCount(), 3);
  EXPECT_EQ(table.RowCount(), 4);
  EXPECT_EQ(Labels(table), (Labels_{"", "", "", ""}));
  EXPECT_EQ(table.ColWidth(0), 0);
  EXPECT_EQ(table.ColWidth(1), GridTable::kDefaultColWidth);
  EXPECT_TRUE(table.ColumnHidden(1));
}

TEST(GridTable, TheLargestSizeCostsLittleUntilCellsAreWritten) {
  GridTable table;
  table.ResizeColumns(GridTable::kMaxCols);
  // Only the corner is written. The rest of the largest table must read as empty without being
  // filled first.
  table.ResizeRows(GridTable::kMaxRows);
  table.SetCell(GridTable::kMaxCols - 1, GridTable::kMaxRows - 1, "corner");
  EXPECT_EQ(table.Cell(GridTable::kMaxCols - 1, GridTable::kMaxRows - 1), "corner");
  EXPECT_EQ(table.Cell(0, GridTable::kMaxRows - 1), "");
  EXPECT_THROW(table.ResizeRows(GridTable::kMaxRows + 1), std::length_error);
  EXPECT_THROW(table.ResizeColumns(GridTable::kMaxCols + 1), std::length_error);
  // At kMaxRows, inserting throws length_error. A negative row count throws length_error too.
  EXPECT_THROW(table.InsertRow(0), std::length_error);
  EXPECT_THROW(table.ResizeRows(-1), std::length_error);
}

TEST(GridTable, IndexesOutsideTheTableThrow) {
  GridTable table(2, 2);
  const std::vector<std::pair<int, int>> outside{{-1, 0}, {2, 0}, {0, -1}, {0, 2}};
  for (const auto& [col, row] : outside) {
    SCOPED_TRACE(std::to_string(col) + "," + std::to_string(row));
    EXPECT_THROW(table.Cell(col, row), std::out_of_range);
    EXPECT_THROW(table.SetCell(col, row, "x"), std::out_of_range);
    EXPECT_THROW(table.Picture(col, row), std::out_of_range);
    EXPECT_THROW(table.ClearPicture(col, row), std::out_of_range);
  }
  // With 2 rows, row 3 is rejected for insertion and row 2 for deletion and as a MoveRow target.
  EXPECT_THROW(table.InsertRow(3), std::out_of_range);
  EXPECT_THROW(table.DeleteRow(2), std::out_of_range);
  EXPECT_THROW(table.MoveRow(0, 2), std::out_of_range);
  EXPECT_THROW(table.ColumnHidden(2), std::out_of_range);
}

// Edits of every kind, many times over, on a table and on a plain model of its cells: the
// table must read like the model throughout, while overwritten and dropped texts pile up and
// the packed storage is rebuilt again and again; a copy taken halfway keeps its cells.
TEST(GridTable, CellsStayRightThroughManyEditsAndRebuilds) {
  // Picture -1 stands for no picture, because real images here are step numbers of 0 or more.
  struct ModelCell {
    std::string text;
    int picture = -1;  // none
  };
  using ModelRow = std::vector<ModelCell>;
  using Model = std::vector<ModelRow>;
  int cols = 4;
  GridTable table(cols, 1);
  Model model(1, ModelRow(static_cast<std::size_t>(cols)));
  unsigned seed = 12345;
  // A linear congruential generator with a fixed seed, so a failing run repeats exactly. The low 8
  // bits are shifted off because they repeat with short periods. The range is never 0, since
  // rows() and cols stay at least 1.
  const auto next = [&seed](unsigned range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % range);
  };
  const auto rows = [&] { return static_cast<int>(model.size()); };
  const auto emptyRow = [&] { return ModelRow(static_cast<std::size_t>(cols)); };
  // Row count first, then every cell's text and picture image, reported by step and cell.
  const auto expectSame = [](const GridTable& grid, const Model& cells, int step) {
    ASSERT_EQ(grid.RowCount(), static_cast<int>(cells.size())) << "step " << step;
    for (int row = 0; row < grid.RowCount(); ++row) {
      for (int col = 0; col < grid.ColCount(); ++col) {
        const ModelCell& cell = cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
        ASSERT_EQ(grid.Cell(col, row), cell.text) << "step " << step << ", cell " << col << "," << row;
        const auto picture = grid.Picture(col, row);
        ASSERT_EQ(picture ? picture->image : -1, cell.picture) << "step " << step << ", cell " << col << "," << row;
      }
    }
  };
  std::optional<GridTable> copy;
  Model copied;
  for (int step = 0; step < 6000; ++step) {
    const int row = next(static_cast<unsigned>(rows()));
    const int col = next(static_cast<unsigned>(cols));
    ModelCell& cell = model[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    // Cases 0 to 2 all write a text, so plain writes come up 3 times in 14.
    switch (next(14)) {
      case 0:
      case 1:
      case 2: {
        // Lengths from empty to a few kilobytes, the text naming the step.
        std::string text = std::to_string(step) + std::string(static_cast<std::size_t>(next(3000)), 'a' + col);
        if (next(4) == 0) text.clear();
        table.SetCell(col, row, text);
        cell.text = text;
        break;
      }
      case 3: {
        // A cell of the table itself as the new text.
        const int from = next(static_cast<unsigned>(rows()));
        // Cell's result is handed straight back to SetCell, so the table must copy a text that
        // lives in its own storage before replacing anything, even when from equals row.
        table.SetCell(col, row, table.Cell(0, from));
        cell.text = model[static_cast<std::size_t>(from)][0].text;
        break;
      }
      case 4:
        // The 60-row cap keeps the model small and the step count affordable.
        if (rows() < 60) {
          table.InsertRow(row);
          model.insert(model.begin() + row, emptyRow());
        }
        break;
      case 5:
        if (rows() > 1) {
          table.DeleteRow(row);
          model.erase(model.begin() + row);
        }
        break;
      case 6: {
        const int to = next(static_cast<unsigned>(rows()));
        // Same semantics as the model's erase-then-insert at index to.
        table.MoveRow(row, to);
        ModelRow moved = std::move(model[static_cast<std::size_t>(row)]);
        model.erase(model.begin() + row);
        model.insert(model.begin() + to, std::move(moved));
        break;
      }
      case 7:
        // row may already be the last row, which makes this a swap with itself.
        table.SwapRows(row, rows() - 1);
        std::swap(model[static_cast<std::size_t>(row)], model.back());
        break;
      case 8:
        table.ClearRow(row);
        model[static_cast<std::size_t>(row)] = emptyRow();
        break;
      case 9:
        // Columns dropped come back empty; new ones start empty.
        cols = 2 + next(5);
        table.ResizeColumns(cols);
        for (ModelRow& cells : model) cells.resize(static_cast<std::size_t>(cols));
        break;
      case 10: {
        // Between 1 and 60 rows, so rows() never reaches 0.
        const int count = 1 + next(60);
        table.ResizeRows(count);
        model.resize(static_cast<std::size_t>(count), emptyRow());
        break;
      }
      case 11:
        // The step number makes each picture's image distinct.
        table.SetPicture(col, row, GridPicture{step});
        cell.picture = step;
        break;
      case 12:
        table.ClearPicture(col, row);
        cell.picture = -1;
        break;
      case 13: {
        // Texts taken from a block of bytes, as a file read makes them: the block may grow while
        // it is filled, and cells take pieces of it.
        const std::string bytes =
            "block " + std::to_string(step) + std::string(static_cast<std::size_t>(next(2000)), 'z');
        // The span is taken again from ResizeBlock because growing may move the block. The offset
        // runs from 0 to size - 1 and the length from 0 to what remains, so every piece lies
        // inside the block, empty ones included.
        std::span<char> block = table.OpenBlock(bytes.size() / 2);
        block = table.ResizeBlock(bytes.size());
        std::copy(bytes.begin(), bytes.end(), block.begin());
        for (int piece = 0; piece < 3; ++piece) {
          const int target = next(static_cast<unsigned>(rows()));
          const auto offset = static_cast<std::size_t>(next(static_cast<unsigned>(bytes.size())));
          const auto length = static_cast<std::size_t>(next(static_cast<unsigned>(bytes.size() - offset + 1)));
          table.SetCellToBlock(col, target, offset, length);
          model[static_cast<std::size_t>(target)][static_cast<std::size_t>(col)].text = bytes.substr(offset, length);
        }
        // A piece starting at the block's end with length 1 reaches past it.
        EXPECT_THROW(table.SetCellToBlock(col, row, bytes.size(), 1), std::out_of_range);
        break;
      }
    }
    // The Clear comes after the copy at step 3000, so the final check on the copy shows that
    // clearing and later edits of the table leave the copy alone.
    if (step == 4500) {
      table.Clear();
      model.assign(model.size(), emptyRow());
    }
    if (step == 3000) {
      copy = table;
      copied = model;
    }
    // Comparing every 50 steps keeps the run short. A full comparison follows the loop.
    if (step % 50 == 0) expectSame(table, model, step);
  }
  expectSame(table, model, -1);
  // -1 and -2 mark the two final comparisons in failure messages.
  expectSame(*copy, copied, -2);
}

// Leading blanks and one sign are allowed before decimal digits. A trailing blank, a second sign,
// hex, a fraction or a value beyond int gives -1, as does empty text.
TEST(GridTable, CellNumbersAreDecimalWithBlanksAndSignElseMinusOne) {
  const std::vector<std::pair<std::string, int>> cases{
      {"5", 5},   {"  7", 7},  {"-3", -3},   {"+4", 4},   {"007", 7}, {"", -1},    {"x", -1},
      {"5 ", -1}, {"+-1", -1}, {"0x10", -1}, {"$10", -1}, {" ", -1},  {"1.5", -1}, {"99999999999", -1}};
  for (const auto& [text, number] : cases) EXPECT_EQ(CellNumber(text), number) << "'" << text << "'";
}

}  // namespace
}  // namespace orbeta
