/*
 * Moves rectangles of grid cells to and from clipboard text, with tabs between cells and line
 * breaks between rows. Copying and clearing first clip the requested range to the table. Pasting
 * parses the whole text, checks the size it would need against the table's limits, then grows the
 * table and writes the cells.
 */
#include "lists/cell_clipboard.h"

#include <algorithm>
#include <vector>

namespace orbeta {
namespace {

// The lines of a clipboard text: CR LF, LF or CR end a line; a break at the very end adds
// no empty line.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '\r' && text[at] != '\n') continue;
    lines.push_back(text.substr(start, at - start));
    // A CR directly followed by LF counts as one break, so "a\r\nb" gives two lines, while
    // "a\n\nb" gives three with an empty middle one.
    if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
    start = at + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::vector<std::string_view> SplitParts(std::string_view line) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t tab = line.find('\t'); tab != std::string_view::npos; tab = line.find('\t', start)) {
    parts.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
  // The part after the last tab is always added, so an empty line yields one empty part and
  // "x\t\ty" yields x, empty, y.
  parts.push_back(line.substr(start));
  return parts;
}

CellRange Clipped(const GridTable& table, const CellRange& range) {
  // A range wholly outside the table comes back with left beyond right or top beyond bottom, and
  // the loops using it then do nothing.
  return CellRange{std::max(range.left, 0), std::max(range.top, 0), std::min(range.right, table.ColCount() - 1),
                   std::min(range.bottom, table.RowCount() - 1)};
}

}  // namespace

std::string CopyCells(const GridTable& table, const CellRange& range) {
  const CellRange cells = Clipped(table, range);
  std::string text;
  for (int row = cells.top; row <= cells.bottom; ++row) {
    if (row > cells.top) text += "\r\n";
    for (int col = cells.left; col <= cells.right; ++col) {
      if (col > cells.left) text += '\t';
      text += table.Cell(col, row);
    }
  }
  return text;
}

std::string CopyAllCells(const GridTable& table) {
  // An empty table gives right and bottom of -1, so the result is empty.
  return CopyCells(table, CellRange{0, 0, table.ColCount() - 1, table.RowCount() - 1});
}

void ClearCells(GridTable& table, const CellRange& range) {
  const CellRange cells = Clipped(table, range);
  for (int row = cells.top; row <= cells.bottom; ++row) {
    for (int col = cells.left; col <= cells.right; ++col) table.SetCell(col, row, std::string());
  }
}

bool PasteGrowing(GridTable& table, int col, int row, std::string_view text) {
  if (col < 0 || row < 0) return false;
  const std::vector<std::string_view> lines = SplitLines(text);
  std::vector<std::vector<std::string_view>> parts;
  std::size_t widest = 0;
  for (std::string_view line : lines) {
    parts.push_back(SplitParts(line));
    widest = std::max(widest, parts.back().size());
  }
  // The sizes are checked before anything changes, so a refused paste leaves the table whole.
  const long long cols = std::max<long long>(table.ColCount(), col + static_cast<long long>(widest));
  const long long rows = std::max<long long>(table.RowCount(), row + static_cast<long long>(lines.size()));
  if (cols > GridTable::kMaxCols || rows > GridTable::kMaxRows) return false;
  table.ResizeColumns(static_cast<int>(cols));
  table.ResizeRows(static_cast<int>(rows));
  for (std::size_t line = 0; line < parts.size(); ++line) {
    // Cells beyond the last part of a shorter line keep their old text.
    for (std::size_t part = 0; part < parts[line].size(); ++part)
      table.SetCell(col + static_cast<int>(part), row + static_cast<int>(line), std::string(parts[line][part]));
  }
  return true;
}

}  // namespace orbeta
