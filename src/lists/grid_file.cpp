#include "lists/grid_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>

#include "platform/atomic_file.h"

namespace orbeta {
namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kTab = '\t';  // stands for CR inside a cell text
constexpr char kBs = '\b';   // stands for LF inside a cell text

// A header may declare empty rows and columns, but not so many that walking the table costs
// far more than reading the file: past a free allowance, each byte of the file pays for a
// number of cells.
constexpr long long kFreeCells = 1 << 16;
constexpr long long kCellsPerByte = 16;

// TAB and BS differ in their lowest bit only: one test per byte finds both.
static_assert((kTab & ~1) == (kBs & ~1));
bool IsEscape(char c) { return (c & ~1) == kBs; }

// Whether the text holds TAB or BS, looking at eight bytes at a time: in each word the
// bytes that are TAB or BS become zero, and a borrow into a byte's top bit finds a zero byte.
bool HasEscape(std::string_view text) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kTops = 0x8080808080808080;
  const auto escapeIn = [&](std::size_t at) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + at, sizeof word);
    const std::uint64_t x = (word & ~kOnes) ^ (kOnes * static_cast<std::uint64_t>(kBs));
    return ((x - kOnes) & ~x & kTops) != 0;
  };
  if (text.size() < sizeof(std::uint64_t)) return std::any_of(text.begin(), text.end(), IsEscape);
  for (std::size_t at = 0; at + sizeof(std::uint64_t) <= text.size(); at += sizeof(std::uint64_t))
    if (escapeIn(at)) return true;
  return escapeIn(text.size() - sizeof(std::uint64_t));  // the last bytes, overlapping
}

struct CellLine {
  int col = 0;
  int row = 0;
  std::string_view text;
  bool escaped = false;  // the text holds TAB or BS
};

// Digits from `at` up to a comma, making a number below `count`; moves `at` past the comma.
bool ReadPlainIndex(const char*& at, const char* end, int count, int& index) {
  const char* start = at;
  long long value = 0;
  for (; at != end && *at >= '0' && *at <= '9' && at - start < 10; ++at) value = value * 10 + (*at - '0');
  if (at == start || at == end || *at != ',' || value >= count) return false;
  ++at;
  index = static_cast<int>(value);
  return true;
}

// Splits the file into lines: each ends at LF, with the CR before it dropped; a last line
// without LF still counts.
class LineReader {
 public:
  explicit LineReader(std::string_view bytes) : rest_(bytes) {}

  bool Next(std::string_view& line) {
    if (rest_.empty()) return false;
    ++number_;
    const auto end = rest_.find(kLf);
    line = rest_.substr(0, end);
    rest_ = end == std::string_view::npos ? std::string_view() : rest_.substr(end + 1);
    if (!line.empty() && line.back() == kCr) line.remove_suffix(1);
    return true;
  }
  // The next line when it is a cell line in its usual form, plain digits for indexes inside
  // the table, read in one pass; false leaves the line to Next and the checked reading, which
  // names the fault.
  bool NextPlainCell(int cols, int rows, CellLine& cell) {
    const char* at = rest_.data();
    const char* end = at + rest_.size();
    if (!ReadPlainIndex(at, end, cols, cell.col) || !ReadPlainIndex(at, end, rows, cell.row)) return false;
    const char* text = at;
    const void* lf = std::memchr(text, kLf, static_cast<std::size_t>(end - text));
    at = lf ? static_cast<const char*>(lf) : end;
    cell.text = std::string_view(text, static_cast<std::size_t>(at - text));
    cell.escaped = HasEscape(cell.text);
    if (!cell.text.empty() && cell.text.back() == kCr) cell.text.remove_suffix(1);
    rest_ = at == end ? std::string_view() : std::string_view(at + 1, static_cast<std::size_t>(end - at - 1));
    ++number_;
    return true;
  }
  int Number() const { return number_; }

 private:
  std::string_view rest_;
  int number_ = 0;
};

class Parser {
 public:
  Parser(const std::string& path, const LineReader& lines) : path_(path), lines_(lines) {}

  [[noreturn]] void Fail(const std::string& what) const {
    throw EGridFileError("Grid file " + path_ + ", line " + std::to_string(lines_.Number()) + ": " + what, path_,
                         lines_.Number());
  }

  // A decimal integer, an optional "-" and digits only.
  long long Integer(std::string_view text) const {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end)
      Fail("'" + std::string(text) + "' is not a valid integer value");
    return value;
  }

  // An index of the table, checked against the size in force.
  int Index(std::string_view text, const char* what, int count) const {
    const long long value = Integer(text);
    if (value < 0 || value >= count)
      Fail(std::string(what) + " " + std::to_string(value) + " outside the " + std::to_string(count) + " " + what +
           "s of the table");
    return static_cast<int>(value);
  }

  int Count(std::string_view text, const char* what, int limit) const {
    const long long value = Integer(text);
    if (value < 1 || value > limit)
      Fail(std::to_string(value) + " " + what + "s: a grid file has 1 to " + std::to_string(limit));
    return static_cast<int>(value);
  }

 private:
  const std::string& path_;
  const LineReader& lines_;
};

// Turns TAB and BS back into CR and LF.
void DecodeInPlace(std::span<char> text) {
  for (char& c : text) {
    if (c == kTab) {
      c = kCr;
    } else if (c == kBs) {
      c = kLf;
    }
  }
}

void AppendEncoded(std::string& out, std::string_view text) {
  const std::size_t start = out.size();
  out.append(text);
  for (std::size_t i = start; i < out.size(); ++i) {
    if (out[i] == kCr) {
      out[i] = kTab;
    } else if (out[i] == kLf) {
      out[i] = kBs;
    }
  }
}

// The whole file read into the table's open block, in one read of its known size: the cells
// then refer to their texts where they stand. Nullopt when it cannot be opened or read (a
// directory included); the table's cells are then as they were.
std::optional<std::span<char>> ReadIntoBlock(GridTable& table, const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode);
  std::span<char> block;
  std::size_t filled = 0;
  try {
    if (ok) block = table.OpenBlock(info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0);
    while (ok) {
      if (filled == block.size()) block = table.ResizeBlock(block.size() + 65536);  // a file that grew
      const ssize_t n = ::read(fd, block.data() + filled, block.size() - filled);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) ok = false;
      if (n <= 0) break;
      filled += static_cast<std::size_t>(n);
    }
    if (ok) block = table.ResizeBlock(filled);
    if (!ok && !block.empty()) table.ResizeBlock(0);
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);
  if (!ok) return std::nullopt;
  return block;
}

}  // namespace

void ReadGridFile(GridTable& table, const std::string& path) {
  const std::optional<std::span<char>> block = ReadIntoBlock(table, path);
  if (!block) throw EGridFileError("File " + path + " not found", path, 0);
  const std::string_view bytes(block->data(), block->size());

  LineReader lines(bytes);
  const Parser parse(path, lines);
  std::string_view line;
  if (!lines.Next(line)) return;
  if (!line.empty()) {
    const auto comma = line.find(',');
    if (comma == std::string_view::npos) parse.Fail("expected the column and row counts \"C,R\"");
    const int cols = parse.Count(line.substr(0, comma), "column", GridTable::kMaxCols);
    const int rows = parse.Count(line.substr(comma + 1), "row", GridTable::kMaxRows);
    if (static_cast<long long>(cols) * rows > kFreeCells + kCellsPerByte * static_cast<long long>(bytes.size()))
      parse.Fail(std::to_string(cols) + " columns by " + std::to_string(rows) + " rows: more cells than a file of " +
                 std::to_string(bytes.size()) + " bytes describes");
    table.ResizeColumns(cols);
    table.ResizeRows(rows);
    // Every row with a text takes a cell line of five bytes at least.
    table.ReserveRows(bytes.size() / 5 + 1);
  }
  CellLine cell;
  const int cols = table.ColCount();
  const int rows = table.RowCount();
  for (;;) {
    if (!lines.NextPlainCell(cols, rows, cell)) {
      if (!lines.Next(line)) break;
      const auto first = line.find(',');
      const auto second = first == std::string_view::npos ? first : line.find(',', first + 1);
      if (second == std::string_view::npos) parse.Fail("expected a cell \"column,row,text\"");
      cell.col = parse.Index(line.substr(0, first), "column", cols);
      cell.row = parse.Index(line.substr(first + 1, second - first - 1), "row", rows);
      cell.text = line.substr(second + 1);
      cell.escaped = HasEscape(cell.text);
    }
    const auto offset = static_cast<std::size_t>(cell.text.data() - bytes.data());
    if (cell.escaped) DecodeInPlace(block->subspan(offset, cell.text.size()));
    table.SetCellToBlock(cell.col, cell.row, offset, cell.text.size());
  }
}

std::string FormatGridFile(const GridTable& table) {
  std::string out;
  out += std::to_string(table.ColCount()) + ',' + std::to_string(table.RowCount()) + "\r\n";
  for (int row = 0; row < table.RowCount(); ++row) {
    for (int col = 0; col < table.ColCount(); ++col) {
      const std::string_view text = table.Cell(col, row);
      if (text.empty()) continue;
      out += std::to_string(col);
      out += ',';
      out += std::to_string(row);
      out += ',';
      AppendEncoded(out, text);
      out += "\r\n";
    }
  }
  return out;
}

void WriteGridFile(const GridTable& table, const std::string& path) {
  ReplaceFileAtomically(path, FormatGridFile(table));
}

}  // namespace orbeta
