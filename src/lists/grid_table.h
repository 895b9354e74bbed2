// The table of text cells that holds the site list and the keyword list. The editors show and
// change this very table through the grid widget; every lookup reads it as it is at that moment.
//
// Cells are addressed (column, row), both from 0, as in the grid files. Row 0 is the title row;
// there are no fixed columns. Texts are Windows-1252 bytes. Every accessor throws
// std::out_of_range for an index outside the table.
//
// The texts are packed: their bytes lie back to back in one buffer and each row that holds
// texts owns a block of references in one cell array, so that filling a table of many rows
// costs a handful of allocations and row operations move small records only. A text that is
// overwritten or dropped stays behind as garbage until the garbage outweighs the live texts;
// then the buffer is rebuilt with the live texts alone, keeping its room for the texts to come
// (the same for the cell array).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orbeta {

enum class HAlign : std::uint8_t { Left, Center, Right };
enum class VAlign : std::uint8_t { Top, Center, Bottom };

// A picture shown in a cell, for display only: an index into the shared icon image list.
struct GridPicture {
  int image = 0;
  HAlign halign = HAlign::Center;
  VAlign valign = VAlign::Center;
  friend bool operator==(const GridPicture&, const GridPicture&) = default;
};

enum class SortDirection : std::uint8_t { Ascending, Descending };

class GridTable {
 public:
  static constexpr int kDefaultColWidth = 64;
  // Bounds that keep a damaged file or a runaway paste from taking all memory.
  static constexpr int kMaxCols = 1000;
  static constexpr int kMaxRows = 1000000;

  // `cols` columns and `rows` rows (the title row included), every cell empty.
  explicit GridTable(int cols = 1, int rows = 1);

  int ColCount() const { return colCount_; }
  int RowCount() const { return static_cast<int>(rows_.size()); }

  // New columns and rows are empty; dropped ones lose their cells. Counts outside
  // 0..kMaxCols / 0..kMaxRows throw std::length_error.
  void ResizeColumns(int cols);
  void ResizeRows(int rows);

  // The text of a cell; an untouched cell is empty. The view points into the table and stays
  // valid only until the next change of the table (any non-const member): copy it into a
  // std::string to keep it longer.
  std::string_view Cell(int col, int row) const;
  // `text` may be a view of a cell of this very table. A text of 4 GiB or more, or texts
  // beyond 4 GiB in all, throw std::length_error.
  void SetCell(int col, int row, std::string_view text);

  // Makes room for `filledRows` more rows getting their first text, so that filling a table of
  // known size takes few allocations.
  void ReserveRows(std::size_t filledRows);

  // Text bytes taken in as one block, such as a whole file, for cells that refer to pieces of
  // it instead of copies. OpenBlock puts a block of `size` bytes after the texts and gives its
  // bytes to be filled; ResizeBlock makes the open block `size` bytes long (its bytes kept);
  // SetCellToBlock sets a cell to `length` bytes of the open block from `offset`. The block
  // stays open until SetCell, a new block or Clear, which row and column changes leave alone;
  // the span is valid as long, or until ResizeBlock gives it anew. Bytes that no cell refers to count as garbage, like overwritten texts.
  // A block beyond 4 GiB of text throws std::length_error; a piece outside the open block, or
  // a block cut below a piece that cells took, std::out_of_range; ResizeBlock without an open
  // block std::logic_error.
  std::span<char> OpenBlock(std::size_t size);
  std::span<char> ResizeBlock(std::size_t size);
  void SetCellToBlock(int col, int row, std::size_t offset, std::size_t length);

  // The cell's picture, nullopt when it shows none.
  std::optional<GridPicture> Picture(int col, int row) const;
  void SetPicture(int col, int row, GridPicture picture);
  void ClearPicture(int col, int row);

  // Inserts an empty row before `row` (0..RowCount: RowCount appends); later rows move down.
  void InsertRow(int row);
  // Appends an empty row and gives its index.
  int AppendRow();
  void DeleteRow(int row);
  // Takes the row out and puts it back at `to` (an index of the table after the move), with
  // its texts and pictures.
  void MoveRow(int from, int to);
  void SwapRows(int a, int b);
  // Reorders rows first..first+order.size()-1: row first+i gets the row that was at
  // first+order[i]. `order` must be a permutation of 0..order.size()-1.
  void PermuteRows(int first, const std::vector<int>& order);

  // Empties every text and removes every picture; the size stays.
  void Clear();
  void ClearRow(int row);

  // Hidden columns keep their index and cells; only the display leaves them out.
  bool ColumnHidden(int col) const;
  void SetColumnHidden(int col, bool hidden);
  // Display width in pixels; 0 or less makes the column invisible.
  int ColWidth(int col) const;
  void SetColWidth(int col, int width);

  SortDirection Direction() const { return direction_; }
  void SetDirection(SortDirection direction) {
    direction_ = direction;
    revision_.Touch();
  }

  // Changes with every change of the table through any member above; two tables with the same
  // revision hold the same cells (one is a copy of the other). An index built from the table
  // stays valid while the revision it was built at is the table's.
  std::uint64_t Revision() const { return revision_.Value(); }

 private:
  // A number drawn from one process-wide counter, so that no other table's state ever reuses
  // it. A change only marks the stamp; the number is drawn when asked for, which keeps cell
  // writes cheap. A copy keeps the number (same content); a table moved from loses it.
  class RevisionStamp {
   public:
    RevisionStamp() = default;
    RevisionStamp(const RevisionStamp&) = default;
    RevisionStamp& operator=(const RevisionStamp&) = default;
    RevisionStamp(RevisionStamp&& other) noexcept : value_(other.value_) { other.Touch(); }
    RevisionStamp& operator=(RevisionStamp&& other) noexcept {
      value_ = other.value_;
      other.Touch();
      return *this;
    }
    void Touch() { value_ = 0; }
    std::uint64_t Value() const;

   private:
    mutable std::uint64_t value_ = 0;  // 0: changed since a number was last drawn
  };
  struct Column {
    int width = kDefaultColWidth;
    bool hidden = false;
  };
  struct PlacedPicture {
    int col;
    GridPicture picture;
  };
  // Where a text lies in the byte buffer; an empty text needs no bytes.
  struct TextRef {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
  };
  // A row holds texts only from its first written one on: then it gets a block of the full
  // width, so that a large declared size costs little until cells are filled. Pictures are few
  // (an icon column): a row that shows some names a set of them kept apart, which keeps a row
  // a small record that row operations move cheaply.
  struct Row {
    std::uint32_t first = 0;     // its block's first index in the cell array
    std::uint32_t width = 0;     // cells in its block, 0 before its first text
    std::uint32_t pictures = 0;  // 1 + the index of its picture set, 0 for none
  };
  using PictureSet = std::vector<PlacedPicture>;
  // The packed texts and how much of them rows still reference; what is not referenced is
  // garbage. A store moved from is left empty, in step with the rows it leaves behind.
  struct TextStore {
    std::string bytes;
    std::vector<TextRef> cells;
    std::size_t liveBytes = 0;
    std::size_t liveCells = 0;
    std::size_t blockStart = 0;  // the open block's first byte
    std::size_t blockUsed = 0;   // its bytes up to the end of the last piece a cell took
    bool blockOpen = false;

    TextStore() = default;
    TextStore(const TextStore&) = default;
    TextStore& operator=(const TextStore&) = default;
    TextStore(TextStore&& other) noexcept { Swap(other); }
    TextStore& operator=(TextStore&& other) noexcept {
      TextStore taken;
      taken.Swap(other);
      Swap(taken);
      return *this;
    }
    void Swap(TextStore& other) noexcept;
    bool Holds(std::string_view text) const;
  };

  void CheckCol(int col) const;
  void CheckRow(int row) const;
  std::size_t GrowRow(int row);
  TextRef StoreText(std::string_view text);
  std::size_t Slot(int col, int row);
  void Replace(std::size_t slot, TextRef ref);
  void DropTexts(Row& row, std::uint32_t from);
  void DropPictures(Row& row);
  void RecountKeptRows();
  void ReclaimGarbage();
  void CompactBytes(std::size_t room);
  void CompactCells(std::size_t room);

  int colCount_ = 0;
  std::vector<Row> rows_;
  TextStore store_;
  std::vector<PictureSet> pictureSets_;
  std::vector<std::uint32_t> freePictureSets_;  // sets no row names, to be reused
  std::vector<Column> columns_;
  SortDirection direction_ = SortDirection::Ascending;
  RevisionStamp revision_;
};

// A number kept in a cell (icon numbers, keyword flags): a decimal integer with optional
// leading blanks and sign; -1 for an empty cell, other text or a value beyond 32 bits.
int CellNumber(std::string_view text);

}  // namespace orbeta
