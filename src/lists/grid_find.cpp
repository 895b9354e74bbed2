#include "lists/grid_find.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "platform/codepage.h"

namespace orbeta {
namespace {

constexpr int kCaseBit = 1;
constexpr int kWholeWordBit = 2;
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

// Letters and digits of Windows-1252, accented ones included, make words.
bool IsWordByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte < 0x80) return std::isalnum(byte) != 0;
  if (byte >= 0xC0) return byte != 0xD7 && byte != 0xF7;  // not the multiplication and division signs
  constexpr std::string_view kOtherLetters = "\x83\x8A\x8C\x8E\x9A\x9C\x9E\x9F\xAA\xB5\xBA";
  return kOtherLetters.find(c) != std::string_view::npos;
}

bool Searchable(const GridTable& table, int col) { return !table.ColumnHidden(col) && table.ColWidth(col) > 0; }

}  // namespace

int FindOptions::Bits() const {
  return (caseSensitive ? kCaseBit : 0) | (wholeWord ? kWholeWordBit : 0) | (pattern ? kPatternBit : 0);
}

FindOptions FindOptions::FromBits(int bits) {
  return FindOptions{(bits & kCaseBit) != 0, (bits & kWholeWordBit) != 0, (bits & kPatternBit) != 0};
}

bool CellMatches(std::string_view cell, std::string_view text, const FindOptions& options) {
  if (options.pattern) {
    if (options.caseSensitive) return WildcardMatch(cell, text);
    return WildcardMatch(UpperCp1252(cell), UpperCp1252(text));
  }
  std::string upperCell;
  std::string upperText;
  if (!options.caseSensitive) {
    upperCell = UpperCp1252(cell);
    upperText = UpperCp1252(text);
    cell = upperCell;
    text = upperText;
  }
  for (std::size_t at = cell.find(text); at != std::string_view::npos; at = cell.find(text, at + 1)) {
    if (!options.wholeWord) return true;
    const bool startsWord = at == 0 || !IsWordByte(cell[at - 1]);
    const std::size_t end = at + text.size();
    if (startsWord && (end == cell.size() || !IsWordByte(cell[end]))) return true;
  }
  return false;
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
