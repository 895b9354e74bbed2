#include "lists/grid_table.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <stdexcept>
#include <utility>

namespace orbeta {
namespace {

const std::string& EmptyText() {
  static const std::string empty;
  return empty;
}

}  // namespace

std::uint64_t GridTable::RevisionStamp::Value() const {
  static std::atomic<std::uint64_t> counter{0};
  if (value_ == 0) value_ = ++counter;
  return value_;
}

GridTable::GridTable(int cols, int rows) {
  ResizeColumns(cols);
  ResizeRows(rows);
}

void GridTable::ResizeColumns(int cols) {
  revision_.Touch();
  if (cols < 0 || cols > kMaxCols)
    throw std::length_error("a grid has 0 to " + std::to_string(kMaxCols) + " columns, not " + std::to_string(cols));
  if (cols < colCount_) {
    for (Row& row : rows_) {
      if (static_cast<int>(row.texts.size()) > cols) row.texts.resize(static_cast<std::size_t>(cols));
      std::erase_if(row.pictures, [cols](const PlacedPicture& placed) { return placed.col >= cols; });
    }
  }
  colCount_ = cols;
  columns_.resize(static_cast<std::size_t>(cols));
}

void GridTable::ResizeRows(int rows) {
  revision_.Touch();
  if (rows < 0 || rows > kMaxRows)
    throw std::length_error("a grid has 0 to " + std::to_string(kMaxRows) + " rows, not " + std::to_string(rows));
  rows_.resize(static_cast<std::size_t>(rows));
}

void GridTable::CheckCol(int col) const {
  if (col < 0 || col >= colCount_)
    throw std::out_of_range("grid column " + std::to_string(col) + " outside 0.." + std::to_string(colCount_ - 1));
}

void GridTable::CheckRow(int row) const {
  if (row < 0 || row >= RowCount())
    throw std::out_of_range("grid row " + std::to_string(row) + " outside 0.." + std::to_string(RowCount() - 1));
}

const std::string* GridTable::FindText(int col, int row) const {
  CheckCol(col);
  CheckRow(row);
  const std::vector<std::string>& texts = rows_[static_cast<std::size_t>(row)].texts;
  return static_cast<std::size_t>(col) < texts.size() ? &texts[static_cast<std::size_t>(col)] : nullptr;
}

std::string& GridTable::MutableText(int col, int row) {
  revision_.Touch();
  CheckCol(col);
  CheckRow(row);
  std::vector<std::string>& texts = rows_[static_cast<std::size_t>(row)].texts;
  // A row that gets its first text takes the full width at once rather than growing cell by
  // cell while a file is read.
  if (static_cast<std::size_t>(col) >= texts.size())
    texts.resize(static_cast<std::size_t>(std::max(col + 1, colCount_)));
  return texts[static_cast<std::size_t>(col)];
}

const std::string& GridTable::Cell(int col, int row) const {
  const std::string* text = FindText(col, row);
  return text ? *text : EmptyText();
}

void GridTable::SetCell(int col, int row, std::string text) { MutableText(col, row) = std::move(text); }

std::optional<GridPicture> GridTable::Picture(int col, int row) const {
  CheckCol(col);
  CheckRow(row);
  for (const PlacedPicture& placed : rows_[static_cast<std::size_t>(row)].pictures)
    if (placed.col == col) return placed.picture;
  return std::nullopt;
}

void GridTable::SetPicture(int col, int row, GridPicture picture) {
  revision_.Touch();
  CheckCol(col);
  CheckRow(row);
  std::vector<PlacedPicture>& pictures = rows_[static_cast<std::size_t>(row)].pictures;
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
  std::erase_if(rows_[static_cast<std::size_t>(row)].pictures,
                [col](const PlacedPicture& placed) { return placed.col == col; });
}

void GridTable::InsertRow(int row) {
  revision_.Touch();
  if (row < 0 || row > RowCount()) throw std::out_of_range("cannot insert a grid row at " + std::to_string(row));
  if (RowCount() >= kMaxRows) throw std::length_error("a grid has at most " + std::to_string(kMaxRows) + " rows");
  rows_.insert(rows_.begin() + row, Row());
}

int GridTable::AppendRow() {
  InsertRow(RowCount());
  return RowCount() - 1;
}

void GridTable::DeleteRow(int row) {
  revision_.Touch();
  CheckRow(row);
  rows_.erase(rows_.begin() + row);
}

void GridTable::MoveRow(int from, int to) {
  revision_.Touch();
  CheckRow(from);
  CheckRow(to);
  if (from < to) {
    std::rotate(rows_.begin() + from, rows_.begin() + from + 1, rows_.begin() + to + 1);
  } else if (from > to) {
    std::rotate(rows_.begin() + to, rows_.begin() + from, rows_.begin() + from + 1);
  }
}

void GridTable::SwapRows(int a, int b) {
  revision_.Touch();
  CheckRow(a);
  CheckRow(b);
  std::swap(rows_[static_cast<std::size_t>(a)], rows_[static_cast<std::size_t>(b)]);
}

void GridTable::PermuteRows(int first, const std::vector<int>& order) {
  revision_.Touch();
  const int count = static_cast<int>(order.size());
  if (count == 0) return;
  CheckRow(first);
  CheckRow(first + count - 1);
  std::vector<bool> seen(order.size());
  for (int from : order) {
    if (from < 0 || from >= count || seen[static_cast<std::size_t>(from)])
      throw std::invalid_argument("grid row order is not a permutation");
    seen[static_cast<std::size_t>(from)] = true;
  }
  std::vector<Row> moved;
  moved.reserve(order.size());
  for (int from : order) moved.push_back(std::move(rows_[static_cast<std::size_t>(first + from)]));
  std::move(moved.begin(), moved.end(), rows_.begin() + first);
}

void GridTable::Clear() {
  revision_.Touch();
  for (Row& row : rows_) row.Clear();
}

void GridTable::ClearRow(int row) {
  revision_.Touch();
  CheckRow(row);
  rows_[static_cast<std::size_t>(row)].Clear();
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
  if (error != std::errc() || stop != end) return -1;
  return value;
}

}  // namespace orbeta
