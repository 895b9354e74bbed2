/*
 * Keeps a grid of Windows-1252 text cells in two shared stores: one byte buffer holding the texts
 * back to back, and one array of offset/length references in which each row that has texts owns a
 * contiguous block. A row is a small record (block start, block width, picture set number), so
 * inserting, moving, swapping and permuting rows moves only those records and never text. Writes
 * append to the stores and leave the old text behind as garbage. liveBytes and liveCells track
 * what rows still reference, and a store is rebuilt once its garbage outweighs the live part.
 */
#include "lists/grid_table.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <functional>
#include <limits>
#include <stdexcept>
#include <utility>

namespace orbeta {
namespace {

// References are 32 bits wide: texts and cell blocks beyond that are refused.
constexpr std::size_t kMaxStored = std::numeric_limits<std::uint32_t>::max();
// Garbage below these amounts is left alone, so that small tables never rebuild.
constexpr std::size_t kByteSlack = 64 * 1024;
constexpr std::size_t kCellSlack = 1024;

[[noreturn]] void ThrowOutside(const char* what, int index, int count) {
  throw std::out_of_range("grid " + std::string(what) + " " + std::to_string(index) + " outside 0.." +
                          std::to_string(count - 1));
}

// Garbage must exceed live plus slack: 200000 bytes with 60000 live leaves 140000 of garbage, more
// than 60000 + 65536, so the buffer is rebuilt.
bool Wasteful(std::size_t size, std::size_t live, std::size_t slack) { return size - live > live + slack; }

}  // namespace

// Exchanges every member, block state included. Move construction swaps with a fresh store and
// move assignment swaps through a temporary, which is how a moved-from store ends empty.
void GridTable::TextStore::Swap(TextStore& other) noexcept {
  bytes.swap(other.bytes);
  cells.swap(other.cells);
  std::swap(liveBytes, other.liveBytes);
  std::swap(liveCells, other.liveCells);
  std::swap(blockStart, other.blockStart);
  std::swap(blockUsed, other.blockUsed);
  std::swap(blockOpen, other.blockOpen);
}

// std::less gives a total order even for pointers into unrelated objects. An empty view is never
// taken as held, since it needs no bytes.
bool GridTable::TextStore::Holds(std::string_view text) const {
  const std::less<const char*> before;
  return !text.empty() && !before(text.data(), bytes.data()) && before(text.data(), bytes.data() + bytes.size());
}

std::uint64_t GridTable::RevisionStamp::Value() const {
  static std::atomic<std::uint64_t> counter{0};
  // Zero marks a touched stamp, and the counter is pre-incremented, so a drawn number is never 0.
  if (value_ == 0) value_ = ++counter;
  return value_;
}

GridTable::GridTable(int cols, int rows) {
  ResizeColumns(cols);
  ResizeRows(rows);
}

void GridTable::ResizeColumns(int cols) {
  // Touched before the bounds check, so the revision changes even when the call throws.
  revision_.Touch();
  if (cols < 0 || cols > kMaxCols)
    throw std::length_error("a grid has 0 to " + std::to_string(kMaxCols) + " columns, not " + std::to_string(cols));
  // Shrinking cuts each row's block to the new width and drops pictures in removed columns. A
  // picture set left empty goes back to the free list.
  if (cols < colCount_) {
    for (Row& row : rows_) {
      DropTexts(row, static_cast<std::uint32_t>(cols));
      if (row.pictures == 0) continue;
      std::erase_if(pictureSets_[row.pictures - 1], [cols](const PlacedPicture& placed) { return placed.col >= cols; });
      if (pictureSets_[row.pictures - 1].empty()) DropPictures(row);
    }
  }
  colCount_ = cols;
  // Growing leaves existing row blocks narrow; Cell reads columns past a block as empty and Slot
  // widens the block on the first write.
  columns_.resize(static_cast<std::size_t>(cols));
  ReclaimGarbage();
}

void GridTable::ResizeRows(int rows) {
  revision_.Touch();
  if (rows < 0 || rows > kMaxRows)
    throw std::length_error("a grid has 0 to " + std::to_string(kMaxRows) + " rows, not " + std::to_string(rows));
  const auto kept = static_cast<std::size_t>(rows);
  // When more than half the rows go, recounting the kept ones is the shorter walk: 10 rows cut to
  // 3 gives 3 < 7 and recounts, while 10 cut to 6 drops 4 rows one by one.
  if (kept < rows_.size() && kept < rows_.size() - kept) {
    // Most rows go: counting what the kept ones hold is the shorter walk.
    rows_.resize(kept);
    RecountKeptRows();
  } else {
    for (std::size_t row = kept; row < rows_.size(); ++row) {
      DropTexts(rows_[row], 0);
      DropPictures(rows_[row]);
    }
    rows_.resize(kept);
  }
  ReclaimGarbage();
}

// After rows went without their texts and pictures being dropped one by one: what the rows
// left hold is live, and only their picture sets stay.
void GridTable::RecountKeptRows() {
  // Dropped rows are simply gone, so both live counts are rebuilt from the kept rows alone.
  store_.liveBytes = 0;
  store_.liveCells = 0;
  std::vector<PictureSet> sets;
  for (Row& row : rows_) {
    store_.liveCells += row.width;
    for (std::size_t i = row.first; i < row.first + row.width; ++i) store_.liveBytes += store_.cells[i].length;
    if (row.pictures == 0) continue;
    // Picture sets are renumbered in row order, and any set no kept row names is discarded. That
    // leaves no free sets to reuse.
    sets.push_back(std::move(pictureSets_[row.pictures - 1]));
    row.pictures = static_cast<std::uint32_t>(sets.size());
  }
  pictureSets_ = std::move(sets);
  freePictureSets_.clear();
}

void GridTable::CheckCol(int col) const {
  if (col < 0 || col >= colCount_) ThrowOutside("column", col, colCount_);
}

void GridTable::CheckRow(int row) const {
  if (row < 0 || row >= RowCount()) ThrowOutside("row", row, RowCount());
}

std::string_view GridTable::Cell(int col, int row) const {
  CheckCol(col);
  CheckRow(row);
  const Row& placed = rows_[static_cast<std::size_t>(row)];
  // A row whose block is narrower than `col`, or that has no block at all, holds nothing there.
  if (static_cast<std::uint32_t>(col) >= placed.width) return {};
  const TextRef ref = store_.cells[placed.first + static_cast<std::size_t>(col)];
  return {store_.bytes.data() + ref.offset, ref.length};
}

void GridTable::SetCell(int col, int row, std::string_view text) {
  revision_.Touch();
  CheckCol(col);
  CheckRow(row);
  // Storing may compact or grow the buffer, so a view into it is copied into a std::string first.
  if (store_.Holds(text)) {
    // Storing may move the bytes the view points to.
    SetCell(col, row, std::string(text));
    return;
  }
  // A plain write closes any open block: its unreferenced bytes become garbage and later
  // SetCellToBlock calls throw.
  store_.blockOpen = false;
  const std::size_t slot = Slot(col, row);
  // Replace subtracts the old text's length; StoreText has already counted the new one live.
  Replace(slot, StoreText(text));
}

void GridTable::SetCellToBlock(int col, int row, std::size_t offset, std::size_t length) {
  revision_.Touch();
  CheckCol(col);
  CheckRow(row);
  const std::size_t blockSize = store_.bytes.size() - store_.blockStart;
  // Written as two comparisons so that offset + length cannot overflow. With a 100-byte block,
  // offset 90 and length 20 throw because 20 > 100 - 90.
  if (!store_.blockOpen || offset > blockSize || length > blockSize - offset)
    throw std::out_of_range("no such bytes in the grid's open block");
  const std::size_t slot = Slot(col, row);
  if (length == 0) {
    Replace(slot, TextRef{});
    return;
  }
  // blockUsed records the furthest byte any cell took, which ResizeBlock must not cut below.
  store_.blockUsed = std::max(store_.blockUsed, offset + length);
  store_.liveBytes += length;
  Replace(slot, TextRef{static_cast<std::uint32_t>(store_.blockStart + offset), static_cast<std::uint32_t>(length)});
}

// The cell's index in the cell array, giving its row a block first when needed.
std::size_t GridTable::Slot(int col, int row) {
  const Row& placed = rows_[static_cast<std::size_t>(row)];
  // GrowRow may move the row's block, so the block start is taken from its result rather than from
  // the record.
  return (static_cast<std::uint32_t>(col) < placed.width ? placed.first : GrowRow(row)) + static_cast<std::size_t>(col);
}

// Points the cell at stored bytes already counted live, dropping its old text.
void GridTable::Replace(std::size_t slot, TextRef ref) {
  TextRef& cell = store_.cells[slot];
  // The old text's bytes stop counting as live here; the bytes in `ref` were counted by the
  // caller.
  store_.liveBytes -= cell.length;
  cell = ref;
}

std::span<char> GridTable::OpenBlock(std::size_t size) {
  if (size > kMaxStored) throw std::length_error("a grid holds less than 4 GiB of text");
  // Closing any previous block first lets the compaction below drop that block's bytes that no
  // cell took.
  store_.blockOpen = false;
  if (Wasteful(store_.bytes.size(), store_.liveBytes, kByteSlack) || store_.bytes.size() + size > kMaxStored)
    CompactBytes(size);
  if (store_.bytes.size() + size > kMaxStored) throw std::length_error("a grid holds less than 4 GiB of text");
  store_.blockStart = store_.bytes.size();
  store_.blockUsed = 0;
  store_.blockOpen = true;
  return ResizeBlock(size);
}

std::span<char> GridTable::ResizeBlock(std::size_t size) {
  if (!store_.blockOpen) throw std::logic_error("a grid block resized while none is open");
  if (store_.blockStart + size > kMaxStored) throw std::length_error("a grid holds less than 4 GiB of text");
  // Cells hold offsets into the block, so shrinking it below the last piece taken would leave them
  // pointing past the buffer.
  if (size < store_.blockUsed) throw std::out_of_range("grid cells refer to the block's bytes beyond its new size");
  // Resizing may reallocate the buffer, which is why a fresh span is returned each time. Cells
  // keep offsets, not pointers, and are unaffected.
  store_.bytes.resize(store_.blockStart + size);
  return {store_.bytes.data() + store_.blockStart, size};
}

// Gives a row without a block, or with one narrower than the table, a block of the full width
// (its texts copied over); returns the block's first index.
std::size_t GridTable::GrowRow(int row) {
  Row* placed = &rows_[static_cast<std::size_t>(row)];
  const auto width = static_cast<std::size_t>(colCount_);
  // Compaction rewrites every row's block start, so the row's first index is read only after it.
  if (Wasteful(store_.cells.size(), store_.liveCells, kCellSlack) || store_.cells.size() + width > kMaxStored) {
    CompactCells(width);
    placed = &rows_[static_cast<std::size_t>(row)];
  }
  if (store_.cells.size() + width > kMaxStored) throw std::length_error("a grid holds too many cells");
  const std::size_t first = store_.cells.size();
  // The new block goes at the end of the array and the old references are copied in. For a row 3
  // cells wide in a 5-column table, liveCells grows by 2 and the old 3 slots become garbage.
  store_.cells.resize(first + width);
  std::copy_n(store_.cells.begin() + placed->first, placed->width, store_.cells.begin() + first);
  store_.liveCells += width - placed->width;
  placed->first = static_cast<std::uint32_t>(first);
  placed->width = static_cast<std::uint32_t>(width);
  return first;
}

GridTable::TextRef GridTable::StoreText(std::string_view text) {
  // An empty text is the zero reference and takes no bytes.
  if (text.empty()) return {};
  if (text.size() > kMaxStored) throw std::length_error("a grid cell holds less than 4 GiB");
  // Compaction runs before the append so that the returned offset refers to the rebuilt buffer.
  if (Wasteful(store_.bytes.size(), store_.liveBytes, kByteSlack) || store_.bytes.size() + text.size() > kMaxStored)
    CompactBytes(text.size());
  if (store_.bytes.size() + text.size() > kMaxStored) throw std::length_error("a grid holds less than 4 GiB of text");
  const TextRef ref{static_cast<std::uint32_t>(store_.bytes.size()), static_cast<std::uint32_t>(text.size())};
  store_.bytes.append(text);
  store_.liveBytes += text.size();
  return ref;
}

// Drops the row's texts from column `from` on; from 0 the row gives up its block.
void GridTable::DropTexts(Row& row, std::uint32_t from) {
  // The block keeps its start; the slots from `from` on become garbage, and their bytes stop
  // counting as live.
  if (from >= row.width) return;
  for (std::size_t i = row.first + from; i < row.first + row.width; ++i) store_.liveBytes -= store_.cells[i].length;
  store_.liveCells -= row.width - from;
  row.width = from;
}

// The bytes of an open block are garbage until cells refer to them: they stay while it is
// open.
void GridTable::ReclaimGarbage() {
  if (Wasteful(store_.cells.size(), store_.liveCells, kCellSlack)) CompactCells(0);
  // While a block is open its unreferenced bytes must stay, as cells may still take them. Cell
  // compaction does not touch bytes, so it runs regardless.
  if (!store_.blockOpen && Wasteful(store_.bytes.size(), store_.liveBytes, kByteSlack)) CompactBytes(0);
}

// Rebuilds the byte buffer with the live texts only, in row order, leaving room for `room`
// more bytes. The buffer keeps its size for the texts to come: a list read again takes the
// room the previous one held.
void GridTable::CompactBytes(std::size_t room) {
  std::string live;
  live.reserve(store_.liveBytes);
  for (const Row& row : rows_) {
    for (std::size_t i = row.first; i < row.first + row.width; ++i) {
      TextRef& ref = store_.cells[i];
      if (ref.length == 0) continue;
      const std::size_t from = ref.offset;
      ref.offset = static_cast<std::uint32_t>(live.size());
      live.append(store_.bytes, from, ref.length);
    }
  }
  // Each caller closes the block or checks that it is closed before this point. assign copies into
  // the existing buffer, so its capacity stays.
  store_.bytes.assign(live);
  store_.bytes.reserve(live.size() + room);
}

// Rebuilds the cell array with the rows' blocks only, in row order, leaving room for `room`
// more cells; like the byte buffer it keeps its size.
void GridTable::CompactCells(std::size_t room) {
  std::vector<TextRef> live;
  live.reserve(store_.liveCells);
  for (Row& row : rows_) {
    // A row without a block keeps a stale first index that is never read while its width is 0.
    if (row.width == 0) continue;
    const auto block = store_.cells.begin() + row.first;
    row.first = static_cast<std::uint32_t>(live.size());
    live.insert(live.end(), block, block + row.width);
  }
  store_.cells.assign(live.begin(), live.end());
  store_.cells.reserve(live.size() + room);
}

void GridTable::ReserveRows(std::size_t filledRows) {
  if (Wasteful(store_.cells.size(), store_.liveCells, kCellSlack)) CompactCells(0);
  // Capped at the current row count: 500 rows in an 8-column table reserve 4000 cells.
  const std::size_t cells = std::min(filledRows, rows_.size()) * static_cast<std::size_t>(colCount_);
  store_.cells.reserve(store_.cells.size() + std::min(cells, kMaxStored));
}

std::optional<GridPicture> GridTable::Picture(int col, int row) const {
  CheckCol(col);
  CheckRow(row);
  const std::uint32_t set = rows_[static_cast<std::size_t>(row)].pictures;
  if (set == 0) return std::nullopt;
  // Row records store set index + 1, so that 0 can mean no set.
  for (const PlacedPicture& placed : pictureSets_[set - 1])
    if (placed.col == col) return placed.picture;
  return std::nullopt;
}

void GridTable::SetPicture(int col, int row, GridPicture picture) {
  revision_.Touch();
  CheckCol(col);
  CheckRow(row);
  Row& placedRow = rows_[static_cast<std::size_t>(row)];
  if (placedRow.pictures == 0) {
    // A row's first picture takes a free set, or a newly created one when none is free.
    if (freePictureSets_.empty()) {
      pictureSets_.emplace_back();
      freePictureSets_.push_back(static_cast<std::uint32_t>(pictureSets_.size() - 1));
    }
    placedRow.pictures = freePictureSets_.back() + 1;
    freePictureSets_.pop_back();
  }
  PictureSet& pictures = pictureSets_[placedRow.pictures - 1];
  for (PlacedPicture& placed : pictures) {
    if (placed.col == col) {
      placed.picture = picture;
      return;
    }
  }
  pictures.push_back({col, picture});
}

void GridTable::ClearPicture(int col, int row) {
  revision_.Touch();
  CheckCol(col);
  CheckRow(row);
  Row& placedRow = rows_[static_cast<std::size_t>(row)];
  if (placedRow.pictures == 0) return;
  std::erase_if(pictureSets_[placedRow.pictures - 1], [col](const PlacedPicture& placed) { return placed.col == col; });
  if (pictureSets_[placedRow.pictures - 1].empty()) DropPictures(placedRow);
}

// The row's picture set, emptied, goes back for reuse.
void GridTable::DropPictures(Row& row) {
  if (row.pictures == 0) return;
  pictureSets_[row.pictures - 1].clear();
  freePictureSets_.push_back(row.pictures - 1);
  row.pictures = 0;
}

void GridTable::InsertRow(int row) {
  revision_.Touch();
  if (row < 0 || row > RowCount()) throw std::out_of_range("cannot insert a grid row at " + std::to_string(row));
  if (RowCount() >= kMaxRows) throw std::length_error("a grid has at most " + std::to_string(kMaxRows) + " rows");
  // A default Row has no block and no pictures, so an insert costs one small record.
  rows_.insert(rows_.begin() + row, Row());
}

int GridTable::AppendRow() {
  InsertRow(RowCount());
  return RowCount() - 1;
}

void GridTable::DeleteRow(int row) {
  revision_.Touch();
  CheckRow(row);
  // Texts and pictures are released before the record is erased so that the live counts and the
  // free list stay exact.
  DropTexts(rows_[static_cast<std::size_t>(row)], 0);
  DropPictures(rows_[static_cast<std::size_t>(row)]);
  rows_.erase(rows_.begin() + row);
  ReclaimGarbage();
}

void GridTable::MoveRow(int from, int to) {
  revision_.Touch();
  CheckRow(from);
  CheckRow(to);
  if (from < to) {
    // Rotating [from, to] left by one carries the moved row to `to`: moving 1 to 3 in A B C D
    // gives A C D B. The other branch rotates right.
    std::rotate(rows_.begin() + from, rows_.begin() + from + 1, rows_.begin() + to + 1);
  } else if (from > to) {
    std::rotate(rows_.begin() + to, rows_.begin() + from, rows_.begin() + from + 1);
  }
}

void GridTable::SwapRows(int a, int b) {
  revision_.Touch();
  CheckRow(a);
  CheckRow(b);
  // Only the records swap; the texts stay where they are in the stores.
  std::swap(rows_[static_cast<std::size_t>(a)], rows_[static_cast<std::size_t>(b)]);
}

void GridTable::PermuteRows(int first, const std::vector<int>& order) {
  revision_.Touch();
  const int count = static_cast<int>(order.size());
  if (count == 0) return;
  CheckRow(first);
  CheckRow(first + count - 1);
  // Values in 0..count-1 with no repeats make a permutation. Everything is checked before any row
  // moves, so a bad order leaves the rows as they were.
  std::vector<bool> seen(order.size());
  for (int from : order) {
    if (from < 0 || from >= count || seen[static_cast<std::size_t>(from)])
      throw std::invalid_argument("grid row order is not a permutation");
    seen[static_cast<std::size_t>(from)] = true;
  }
  // Copied out first because the rows are read from the same range they are written to. With first
  // 2 and order {1, 0}, rows 2 and 3 trade places.
  std::vector<Row> moved;
  moved.reserve(order.size());
  for (int from : order) moved.push_back(rows_[static_cast<std::size_t>(first + from)]);
  std::copy(moved.begin(), moved.end(), rows_.begin() + first);
}

void GridTable::Clear() {
  revision_.Touch();
  // Every row loses its block and picture set, and the fresh store also closes any open block.
  for (Row& row : rows_) row = Row();
  store_ = TextStore();
  pictureSets_.clear();
  freePictureSets_.clear();
}

void GridTable::ClearRow(int row) {
  revision_.Touch();
  CheckRow(row);
  Row& cleared = rows_[static_cast<std::size_t>(row)];
  DropTexts(cleared, 0);
  DropPictures(cleared);
  ReclaimGarbage();
}

bool GridTable::ColumnHidden(int col) const {
  CheckCol(col);
  return columns_[static_cast<std::size_t>(col)].hidden;
}

void GridTable::SetColumnHidden(int col, bool hidden) {
  revision_.Touch();
  CheckCol(col);
  columns_[static_cast<std::size_t>(col)].hidden = hidden;
}

int GridTable::ColWidth(int col) const {
  CheckCol(col);
  return columns_[static_cast<std::size_t>(col)].width;
}

void GridTable::SetColWidth(int col, int width) {
  revision_.Touch();
  CheckCol(col);
  columns_[static_cast<std::size_t>(col)].width = width;
}

int CellNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('-')) return -1;
  }
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // The whole rest must be the number: " +42" gives 42, while "42 ", an empty text and values
  // beyond int all give -1.
  if (error != std::errc() || stop != end) return -1;
  return value;
}

}  // namespace orbeta
