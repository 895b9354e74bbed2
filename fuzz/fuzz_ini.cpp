// The INI file: any file reads without harm; each write (section, key, value from the fields)
// then reads back as written, after the documented clean-up of the value, and leaves every
// other key as it was.
#include <map>
#include <stdexcept>
#include <utility>

#include "fuzz_support.h"
#include "platform/ini_file.h"

namespace orbeta::fuzz {
namespace {

using Snapshot = std::map<std::pair<std::string, std::string>, std::optional<std::string>>;

Snapshot Read(const IniFile& ini) {
  Snapshot values;
  for (const std::string& section : ini.SectionNames())
    for (const std::string& key : ini.KeyNames(section)) values[{section, key}] = ini.Read(section, key);
  return values;
}

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A value as a read gives it back: runs of line breaks made blanks, outer blanks trimmed, one
// pair of enclosing quotes removed.
std::string Expected(std::string_view value) {
  std::string line;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const bool lineBreak = value[i] == '\r' || value[i] == '\n';
    if (!lineBreak)
      line += value[i];
    else if (i == 0 || (value[i - 1] != '\r' && value[i - 1] != '\n'))
      line += ' ';
  }
  std::string_view trimmed = Trim(line);
  if (trimmed.size() >= 2 && (trimmed.front() == '"' || trimmed.front() == '\'') && trimmed.back() == trimmed.front())
    trimmed = trimmed.substr(1, trimmed.size() - 2);
  return std::string(trimmed);
}

bool SameName(std::string_view a, std::string_view b) {
  a = Trim(a);
  b = Trim(b);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

}  // namespace
}  // namespace orbeta::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orbeta::fuzz;
  const Input input = SplitInput(data, size);
  const std::string path = ScratchFile("fuzz.ini");
  WriteScratchFile(path, input.file);
  Snapshot before = Read(orbeta::IniFile(path));
  for (std::size_t i = 0; i + 3 <= input.fields.size(); i += 3) {
    const std::string_view section = input.fields[i], key = input.fields[i + 1], value = input.fields[i + 2];
    {
      orbeta::IniFile ini(path);
      try {
        ini.WriteString(section, key, value);
      } catch (const std::invalid_argument&) {
        Check(Read(orbeta::IniFile(path)) == before, "a refused write changed the file");
        continue;
      }
    }
    const orbeta::IniFile ini(path);
    Check(ini.Read(section, key) == Expected(value), "a written value reads back otherwise");
    Snapshot after = Read(ini);
    for (const auto& [name, old] : before) {
      if (SameName(name.first, section) && SameName(name.second, key)) continue;
      if (ini.Read(name.first, name.second) != old) Fail("a write changed another key");
    }
    before = std::move(after);
  }
  return 0;
}
