// The grids' clipboard text: one line per row (CR LF or LF between lines), the cells of a line
// separated by TAB.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lists/grid_table.h"

namespace orbeta {

using ClipboardCells = std::vector<std::vector<std::string>>;

// The lines and cells of a clipboard text; a line break at the very end starts no new line, and
// an empty text has no line.
ClipboardCells SplitClipboardText(std::string_view text);

// How a paste writes into the table.
struct PasteTarget {
  int column = 0;  // the table column of the first cell of each line
  int row = 1;     // the table row of the first line
  // Writes only `column`, with the first cell of each line; the other cells are left out, so
  // that a paste never reaches the columns that the grid keeps to itself.
  bool oneColumn = false;
  // Puts one new row into the table at the given index, for lines that run past the last row;
  // empty: an empty row is appended.
  std::function<void(int row)> makeRow;
};

// Writes the cells into the table from the target cell on, each line into the next row and each
// cell into the next column; cells past the last column are left out. Gives the number of rows
// written to. Throws std::length_error, before changing anything, when the table would need more
// rows than it may have.
int PasteCells(GridTable& table, const ClipboardCells& cells, const PasteTarget& target);

}  // namespace orbeta
