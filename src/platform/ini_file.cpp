/*
 * Keeps an INI file as a vector of its lines and answers each read by scanning those lines again:
 * FindSection finds a header and the lines up to the next header, FindKey searches that range, and
 * the small helpers parse each line as it is met. Writes first pass CheckName, then edit lines_ in
 * place and call Save. Save joins the lines with the file's own line end and replaces the file
 * atomically, or, while HoldWrites is in force, only sets pending_ so that CommitWrites writes
 * once.
 */
#include "platform/ini_file.h"

#include <stdexcept>

#include "platform/atomic_file.h"
#include "platform/integer_text.h"

namespace orbeta {
namespace {

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  // Empty or all-blank text gives an empty view.
  if (first == std::string_view::npos) return {};
  // For "  a b \t", first is 2 and the last non-blank index is 4, so the length is 3 and the
  // result is "a b".
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Only ASCII letters fold, so Windows-1252 letters above 127 must match exactly: "É" and "é" are
// different names.
char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Every byte counts, a zero byte included.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  return true;
}

// A name that would read back as another one, or make a line of another kind: a line break or
// zero byte anywhere, a "]" in a section name, a "=" in a key, or a key that a ";" would turn
// into a comment or a "[" into a section header.
void CheckName(std::string_view name, bool section) {
  const std::string_view trimmed = Trim(name);
  // The three-character view is needed because the plain literal "\r\n\0" would end at its zero
  // byte. The other tests look at the trimmed name, because reading trims too, so " ;x" would read
  // back as a comment.
  const bool bad =
      name.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos ||
      (section ? trimmed.find(']') != std::string_view::npos
               : trimmed.find('=') != std::string_view::npos || trimmed.starts_with(';') || trimmed.starts_with('['));
  if (bad)
    throw std::invalid_argument(std::string(section ? "section" : "key") + " name '" + std::string(name) +
                                "' cannot be written to an INI file");
}

// "[name]" gives name; a line that is no section header gives nullopt.
std::optional<std::string_view> SectionOf(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  line.remove_prefix(1);
  // "[ Main ]x" gives "Main". A header without "]" takes the rest of the line, so "[Main" also
  // gives "Main".
  return Trim(line.substr(0, line.find(']')));
}

// The key of a "key=value" line; comments and lines without "=" have none.
std::optional<std::string_view> KeyOf(std::string_view line) {
  line = Trim(line);
  const std::size_t equals = line.find('=');
  // ";a=b" is a comment and has no key. "=x" gives the empty key "".
  if (line.empty() || line.front() == ';' || equals == std::string_view::npos) return std::nullopt;
  return Trim(line.substr(0, equals));
}

std::string ValueOf(std::string_view line) {
  // This is only called on lines that KeyOf accepted, so the "=" is always there. "\"a\"" gives a,
  // while "'a\"" and a lone quote stay as they are.
  std::string_view value = Trim(line.substr(line.find('=') + 1));
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return std::string(value);
}

std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The loop stops at the end of the bytes, so "a\nb\n" and "a\nb" both give {"a","b"};
  // finalBreak_ records the difference.
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    // Only one CR before the LF is removed.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// Each run of CR and LF becomes one blank: a value pasted over several lines stays one line.
std::string SingleLine(std::string_view text) {
  std::string line;
  line.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool lineBreak = text[i] == '\r' || text[i] == '\n';
    if (!lineBreak)
      line += text[i];
    else if (i == 0 || (text[i - 1] != '\r' && text[i - 1] != '\n'))
      line += ' ';
  }
  return line;
}

}  // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) {
  auto bytes = ReadWholeFile(path_);
  // A file that cannot be read leaves lines_ empty, with CR LF endings and a final break for the
  // first write.
  if (!bytes) return;
  lines_ = SplitLines(*bytes);
  // A file keeps the line ends it was written with, and its last line without a break keeps
  // going without one: a write changes the lines it writes and nothing else.
  const std::size_t firstBreak = bytes->find('\n');
  // Only the first line decides. A bare LF there selects "\n"; a file with no LF at all keeps CR
  // LF.
  if (firstBreak != std::string::npos && (firstBreak == 0 || (*bytes)[firstBreak - 1] != '\r')) lineEnd_ = "\n";
  // For "a=1" with no break at the end, finalBreak_ is false, and Save then drops the last line
  // end again.
  finalBreak_ = bytes->empty() || bytes->back() == '\n';
}

std::optional<IniFile::Range> IniFile::FindSection(std::string_view section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    auto name = SectionOf(lines_[i]);
    // The first matching header wins; later sections with the same name are neither read nor
    // written.
    if (!name || !SameName(*name, Trim(section))) continue;
    std::size_t end = i + 1;
    while (end < lines_.size() && !SectionOf(lines_[end])) ++end;
    // The range covers the header and everything up to the next header or the end of the file,
    // comments and blank lines included.
    return Range{i, end};
  }
  return std::nullopt;
}

std::optional<std::size_t> IniFile::FindKey(const Range& range, std::string_view key) const {
  for (std::size_t i = range.header + 1; i < range.end; ++i) {
    auto name = KeyOf(lines_[i]);
    // The first matching key in the section wins.
    if (name && SameName(*name, Trim(key))) return i;
  }
  return std::nullopt;
}

std::optional<std::string> IniFile::Read(std::string_view section, std::string_view key) const {
  auto range = FindSection(section);
  if (!range) return std::nullopt;
  auto line = FindKey(*range, key);
  if (!line) return std::nullopt;
  return ValueOf(lines_[*line]);
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view fallback) const {
  auto value = Read(section, key);
  return value ? *value : std::string(fallback);
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key, std::int32_t fallback) const {
  auto value = Read(section, key);
  auto number = value ? ParseInteger(*value) : std::nullopt;
  return number ? *number : fallback;
}

std::vector<std::string> IniFile::SectionNames() const {
  std::vector<std::string> names;
  for (const auto& line : lines_)
    if (auto name = SectionOf(line)) names.emplace_back(*name);
  return names;
}

std::vector<std::string> IniFile::KeyNames(std::string_view section) const {
  std::vector<std::string> names;
  if (auto range = FindSection(section))
    for (std::size_t i = range->header + 1; i < range->end; ++i)
      if (auto name = KeyOf(lines_[i])) names.emplace_back(*name);
  return names;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view rawValue) {
  // Both names are checked before anything changes, so a refused name leaves both memory and the
  // file untouched.
  CheckName(section, true);
  CheckName(key, false);
  const std::string value = SingleLine(rawValue);
  const std::string line = std::string(Trim(key)) + "=" + value;
  auto range = FindSection(section);
  if (!range) {
    // A new section goes at the end of the file, separated by one blank line when the last line is
    // not blank.
    if (!lines_.empty() && !Trim(lines_.back()).empty()) lines_.emplace_back();
    lines_.push_back("[" + std::string(Trim(section)) + "]");
    lines_.push_back(line);
  } else if (auto existing = FindKey(*range, key)) {
    // The key is kept as spelled in the file, but rebuilt from its trimmed form, so "  Key = x"
    // becomes "Key=value".
    lines_[*existing] = std::string(*KeyOf(lines_[*existing])) + "=" + value;
  } else {
    // The new key goes after the section's last non-blank line, so the blanks before the next
    // header stay there. For a header at 0, a key at 1, a blank at 2 and a header at 3: end is 3,
    // after steps back to 2, and the key is inserted at 2.
    std::size_t after = range->end;
    while (after > range->header + 1 && Trim(lines_[after - 1]).empty()) --after;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(after), line);
  }
  Save();
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::DeleteKey(std::string_view section, std::string_view key) {
  auto range = FindSection(section);
  auto line = range ? FindKey(*range, key) : std::nullopt;
  if (!line) return;
  // Only the first matching line goes; any duplicates of it stay.
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*line));
  Save();
}

void IniFile::EraseSection(std::string_view section) {
  auto range = FindSection(section);
  if (!range) return;
  // Removes the header and every line up to the next header, its comments and blank lines
  // included.
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range->header),
               lines_.begin() + static_cast<std::ptrdiff_t>(range->end));
  Save();
}

void IniFile::CommitWrites() {
  held_ = false;
  if (pending_) Save();
}

void IniFile::Save() {
  // Held writes only mark that the file is behind memory.
  if (held_) {
    pending_ = true;
    return;
  }
  pending_ = false;
  std::string bytes;
  for (const auto& line : lines_) bytes += line + lineEnd_;
  // Every line got an end above; removing the last one restores a missing final break. An empty
  // lines_ writes an empty file.
  if (!finalBreak_ && !bytes.empty()) bytes.resize(bytes.size() - lineEnd_.size());
  ReplaceFileAtomically(path_, bytes);
}

}  // namespace orbeta
