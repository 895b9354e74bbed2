// The registry hive: any hive file reads without harm; each change either succeeds, after
// which the hive reads back with the new value and every other value as it was, or fails
// and leaves every value as it was. Fields come in threes: value name, a control byte (type
// in the low 3 bits, the data repeated 4^n times by the next 3 bits, the value deleted by the
// top bit) and the data.
#include <filesystem>
#include <map>

#include "fuzz_support.h"
#include "platform/registry.h"

namespace orbeta::fuzz {
namespace {

using orbeta::reg::Key;
using orbeta::reg::Value;

std::string Fold(std::string_view name) {
  std::string folded(name);
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return folded;
}

struct Seen {
  long result;
  Value value;
  bool operator==(const Seen& other) const {
    return result == other.result &&
           (result != orbeta::reg::kSuccess || (value.type == other.value.type && value.data == other.value.data));
  }
};

Seen Query(const Key& key, const std::string& name) {
  Seen seen{0, {}};
  seen.result = key.Query(name, seen.value);
  return seen;
}

}  // namespace
}  // namespace orbeta::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orbeta::fuzz;
  const Input input = SplitInput(data, size);
  ScratchDir();
  std::filesystem::create_directories(ScratchFile("registry"));
  WriteScratchFile(ScratchFile("registry/HKEY_CURRENT_USER.reg"), input.file);
  Key key;
  if (Key::Open(orbeta::reg::Root::CurrentUser, "Orbeta", false, key) != orbeta::reg::kSuccess) {
    if (Key::Open(orbeta::reg::Root::CurrentUser, "", false, key) != orbeta::reg::kSuccess) Fail("the root must open");
  }
  // What each name used below reads as, by folded name.
  std::map<std::string, std::pair<std::string, Seen>> known;
  for (std::size_t i = 0; i + 3 <= input.fields.size(); i += 3) {
    const std::string name(input.fields[i]);
    known.try_emplace(Fold(name), name, Query(key, name));
  }
  known.try_emplace("data", "Data", Query(key, "Data"));
  for (std::size_t i = 0; i + 3 <= input.fields.size(); i += 3) {
    const std::string name(input.fields[i]);
    const auto control = static_cast<unsigned char>(input.fields[i + 1].empty() ? 0 : input.fields[i + 1][0]);
    std::string bytes;
    for (std::size_t n = std::size_t{1} << (2 * ((control >> 3) & 7)); n > 0; --n) bytes += input.fields[i + 2];
    const Value value{control & 7u, bytes};
    const bool erase = control & 0x80;
    const long result = erase ? key.Delete(name) : key.Set(name, value);
    if (result == orbeta::reg::kSuccess) {
      Seen now{erase ? orbeta::reg::kFileNotFound : orbeta::reg::kSuccess, value};
      known[Fold(name)] = {name, now};
    }
    for (const auto& [folded, expected] : known)
      if (!(Query(key, expected.first) == expected.second)) Fail("value " + expected.first + " reads otherwise");
  }
  return 0;
}
