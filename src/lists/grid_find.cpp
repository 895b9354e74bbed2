#include "lists/grid_find.h"

#include <algorithm>

#include "platform/codepage.h"

namespace orbeta {
namespace {

constexpr int kCaseBit = 1;
constexpr int kWholeCellBit = 2;
constexpr int kPatternBit = 4;

// "*" any run, "?" one character, anything else itself. The star last passed is the only
// point to go back to, so a match takes at most cell × pattern steps, never more.
bool WildcardMatch(std::string_view cell, std::string_view pattern) {
  std::size_t c = 0;
  std::size_t p = 0;
  std::size_t starAt = std::string_view::npos;
  std::size_t cellAtStar = 0;
  while (c < cell.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == cell[c])) {
      ++c;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starAt = p++;
      cellAtStar = c;
    } else if (starAt != std::string_view::npos) {
      p = starAt + 1;
      c = ++cellAtStar;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool Searchable(const GridTable& table, int col) { return !table.ColumnHidden(col) && table.ColWidth(col) > 0; }

}  // namespace

int FindOptions::Bits() const {
  return (caseSensitive ? kCaseBit : 0) | (wholeCell ? kWholeCellBit : 0) | (pattern ? kPatternBit : 0);
}

FindOptions FindOptions::FromBits(int bits) {
  return FindOptions{(bits & kCaseBit) != 0, (bits & kWholeCellBit) != 0, (bits & kPatternBit) != 0};
}

bool CellMatches(std::string_view cell, std::string_view text, const FindOptions& options) {
  if (options.pattern) {
    if (options.caseSensitive) return WildcardMatch(cell, text);
    return WildcardMatch(UpperCp1252(cell), UpperCp1252(text));
  }
  const std::string upperCell = UpperCp1252(cell);
  const std::string upperText = UpperCp1252(text);
  const bool occurs = options.caseSensitive ? cell.find(text) != std::string_view::npos
                                            : upperCell.find(upperText) != std::string::npos;
  return occurs && (!options.wholeCell || upperCell == upperText);
}

GridSearch::GridSearch(std::string_view text, FindOptions options)
    : text_(text.substr(0, kMaxFindText)), options_(options) {}

std::optional<CellPos> GridSearch::FindFirst(const GridTable& table) { return FindFrom(table, CellPos{0, 1}); }

std::optional<CellPos> GridSearch::FindNext(const GridTable& table) {
  if (!last_) return FindFirst(table);
  return FindFrom(table, CellPos{last_->col, last_->row + 1});
}

// Columns the table hides (the keyword codes, the icon numbers) are not searched: the cursor
// could not show a match there.
std::optional<CellPos> GridSearch::FindFrom(const GridTable& table, CellPos start) {
  for (int col = start.col; col < table.ColCount(); ++col) {
    if (!Searchable(table, col)) continue;
    for (int row = col == start.col ? std::max(start.row, 1) : 1; row < table.RowCount(); ++row) {
      if (CellMatches(table.Cell(col, row), text_, options_)) {
        last_ = CellPos{col, row};
        return last_;
      }
    }
  }
  return std::nullopt;
}

}  // namespace orbeta
