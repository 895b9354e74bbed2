// Finding a text in the cells of a grid table, as the site list editor's find and find-next
// commands do: column by column, each column from the first data row down.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "lists/grid_table.h"

namespace orbeta {

// The find options, stored as a bit set: case sensitive (1), whole word (2), pattern (4).
struct FindOptions {
  bool caseSensitive = false;
  // The text stands in the cell as whole words: no letter or digit right before or after it.
  bool wholeWord = false;
  // The text is a pattern for the whole cell: "*" any run of characters, "?" one character.
  bool pattern = false;

  int Bits() const;
  static FindOptions FromBits(int bits);
  friend bool operator==(const FindOptions&, const FindOptions&) = default;
};

// Texts longer than this are cut when a search is stored.
inline constexpr std::size_t kMaxFindText = 255;

struct CellPos {
  int col = 0;
  int row = 0;
  friend bool operator==(const CellPos&, const CellPos&) = default;
};

// Whether a cell matches the text under the options. The pattern is matched in linear time
// and space, whatever the text: a typed pattern cannot stall the kiosk.
bool CellMatches(std::string_view cell, std::string_view text, const FindOptions& options);

// A running search: its text, its options and the last match, from which FindNext goes on.
class GridSearch {
 public:
  GridSearch() = default;
  // The text is cut to kMaxFindText characters.
  GridSearch(std::string_view text, FindOptions options);

  const std::string& Text() const { return text_; }
  const FindOptions& Options() const { return options_; }
  std::optional<CellPos> LastMatch() const { return last_; }

  // Takes `cell` as the last match, found elsewhere, for FindNext to go on from.
  CellPos StartAt(CellPos cell) {
    last_ = cell;
    return cell;
  }
  // The first matching cell from the first data row of column 0; it becomes the last match.
  std::optional<CellPos> FindFirst(const GridTable& table);
  // The next matching cell after the last match, down its column and then through the
  // following columns; without a last match, the same as FindFirst. No match leaves the last
  // match as it was.
  std::optional<CellPos> FindNext(const GridTable& table);

 private:
  std::optional<CellPos> FindFrom(const GridTable& table, CellPos start);

  std::string text_;
  FindOptions options_;
  std::optional<CellPos> last_;
};

}  // namespace orbeta
