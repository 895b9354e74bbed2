// The site list editor's clipboard text: cells joined by TAB within a row and rows joined by
// CR LF, with no line break after the last row.
#pragma once

#include <string>
#include <string_view>

#include "lists/grid_table.h"

namespace orbeta {

// A rectangle of table cells, both corners included.
struct CellRange {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  friend bool operator==(const CellRange&, const CellRange&) = default;
};

// The texts of the cells in `range` (cut to the table).
std::string CopyCells(const GridTable& table, const CellRange& range);
// Every row, the title row included, and every column, hidden ones included.
std::string CopyAllCells(const GridTable& table);
// Empties the texts of the cells in `range` (cut to the table).
void ClearCells(GridTable& table, const CellRange& range);

// Writes the text from cell (col, row): each line to one row, each TAB-separated part to the
// next column. The table gains the columns and rows the text needs. A text that would take
// the table past GridTable's limits changes nothing and gives false. A line break at the very
// end of the text adds no empty row.
bool PasteGrowing(GridTable& table, int col, int row, std::string_view text);

}  // namespace orbeta
