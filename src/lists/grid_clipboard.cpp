/*
 * Turns clipboard text into rows of cells and writes them into a GridTable. SplitClipboardText
 * breaks lines at LF, dropping one CR before it, and splits cells at TAB. PasteCells writes those
 * lines row by row from the target cell, adding rows through the target's row maker or by
 * appending.
 */
#include "lists/grid_clipboard.h"

#include <stdexcept>

namespace orbeta {

ClipboardCells SplitClipboardText(std::string_view text) {
  ClipboardCells lines;
  std::size_t start = 0;
  // Looping only while start is inside the text means a trailing LF adds no empty line: "a\tb\r\n"
  // gives one line, {"a","b"}.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::vector<std::string>& cells = lines.emplace_back();
    std::size_t cellStart = 0;
    for (std::size_t tab = line.find('\t'); tab != std::string_view::npos; tab = line.find('\t', cellStart)) {
      cells.emplace_back(line.substr(cellStart, tab - cellStart));
      cellStart = tab + 1;
    }
    // The text after the last TAB is always a cell, so "a\t" gives {"a",""} and an empty line
    // gives one empty cell.
    cells.emplace_back(line.substr(cellStart));
    start = end + 1;
  }
  return lines;
}

int PasteCells(GridTable& table, const ClipboardCells& cells, const PasteTarget& target) {
  if (target.row < 0 || target.column < 0 || target.column >= table.ColCount())
    throw std::out_of_range("paste outside the table");
  // Computed in long long so that a large row plus many lines cannot overflow int. Row 5 with 3
  // lines gives a last row of 7, which must stay below kMaxRows.
  const long long lastRow = static_cast<long long>(target.row) + static_cast<long long>(cells.size()) - 1;
  if (lastRow >= GridTable::kMaxRows) throw std::length_error("the paste needs more rows than a list may have");
  int row = target.row;
  for (const std::vector<std::string>& line : cells) {
    if (row >= table.RowCount()) {
      if (target.makeRow) {
        target.makeRow(table.RowCount());
      } else {
        table.AppendRow();
      }
      // A row maker that made no row ends the paste rather than writing past the table.
      if (row >= table.RowCount()) break;
    }
    const std::size_t parts = target.oneColumn ? 1 : line.size();
    for (std::size_t part = 0; part < parts && part < line.size(); ++part) {
      const int column = target.column + static_cast<int>(part);
      if (column >= table.ColCount()) break;
      table.SetCell(column, row, line[part]);
    }
    ++row;
  }
  return row - target.row;
}

}  // namespace orbeta
