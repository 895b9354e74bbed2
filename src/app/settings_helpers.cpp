/*
 * Turns settings text into lists and numbers and back, and writes registry values. SplitExtList
 * and JoinExtList convert between ";"-separated text and a vector of a fixed length.
 * ParseProgramList fills launcher slots by calling TakeField repeatedly on one shrinking view.
 * WriteRegValue opens the key, maps the caller's RegWriteType to a registry type, and lets
 * ValueOfType encode the text. Every registry failure leaves through FailRegistry as a
 * std::runtime_error.
 */
#include "app/settings_helpers.h"

#include <stdexcept>

#include "platform/integer_text.h"

namespace orbeta {
namespace {

// The text up to the next "," (removed with it), or the rest, cut at 9999 characters.
std::string TakeField(std::string_view& text) {
  // Each call consumes its field from the caller's view, so repeated calls walk the text. For
  // example, "a,b" gives "a" and leaves "b", and the next call gives "b" and leaves the view
  // empty. A trailing comma, as in "a,", leaves the view empty at once.
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) {
    std::string field(text.substr(0, 9999));
    text = {};
    return field;
  }
  std::string field(text.substr(0, comma));
  text.remove_prefix(comma + 1);
  return field;
}

[[noreturn]] void FailRegistry(long code) { throw std::runtime_error(reg::SystemErrorMessage(code)); }

reg::Value ValueOfType(std::uint32_t type, const std::string& value) {
  if (type != reg::kDword) return {type, value};
  // Only the integer type is re-encoded: the number becomes four bytes, least significant first,
  // so 258 gives 02 01 00 00. Every other type keeps the text as it stands.
  const auto number = static_cast<std::uint32_t>(StrToInt(value));
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(number >> (8 * i));
  return {reg::kDword, bytes};
}

}  // namespace

std::int32_t LooseStrToInt(std::string_view text) { return ScanInteger(text).wrapped; }

std::vector<std::string> SplitExtList(std::int32_t count, std::string_view text, std::string_view key) {
  if (count < 0 || count > kMaxExtCount)
    throw std::range_error(std::string(key) + ": count " + std::to_string(count) + " is out of range 0 to " +
                           std::to_string(kMaxExtCount));
  // The vector is sized to count up front, so items the text lacks stay empty strings. For
  // example, count 3 with "a" gives {"a","",""}, and count 2 with "a;b;c" gives {"a","b"}.
  std::vector<std::string> list(static_cast<std::size_t>(count));
  for (std::size_t filled = 0; !text.empty() && filled < list.size(); ++filled) {
    const std::size_t semicolon = text.find(';');
    list[filled] = std::string(text.substr(0, semicolon));
    text = semicolon == std::string_view::npos ? std::string_view() : text.substr(semicolon + 1);
  }
  return list;
}

std::string JoinExtList(const std::vector<std::string>& list) {
  std::string text;
  // A separator goes only between items, so an empty vector gives an empty string and {"a",""}
  // gives "a;".
  for (std::size_t i = 0; i < list.size(); ++i) text += (i ? ";" : "") + list[i];
  return text;
}

ProgramList ParseProgramList(std::string_view text) {
  ProgramList slots;
  std::size_t next = 0;
  // Reading continues after all ten slots are full, so the whole text is consumed. A skipped pair
  // does not advance next: "A,,B,c" skips ("A","") and puts {"B","c"} in slot 0.
  while (!text.empty()) {
    std::string name = TakeField(text);
    std::string path = TakeField(text);
    if (name.empty() || path.empty() || next == slots.size()) continue;
    slots[next++] = {std::move(name), std::move(path)};
  }
  return slots;
}

void WriteRegValue(reg::Root root, const std::string& keyPath, const std::string& valueName, const std::string& value,
                   int type) {
  reg::Key key;
  // A non-zero code from Open is thrown with the system's message for that code.
  if (long error = reg::Key::Open(root, keyPath, true, key)) FailRegistry(error);
  std::uint32_t valueType = 0;
  switch (type) {
    // The value keeps the type it already has. A failed query is reported as kCantWrite, not as
    // the query's own code.
    case kRegKeepType: {
      reg::Value existing;
      if (key.Query(valueName, existing) != reg::kSuccess) FailRegistry(reg::kCantWrite);
      valueType = existing.type;
      break;
    }
    case kRegString:
      valueType = reg::kString;
      break;
    case kRegExpandString:
      valueType = reg::kExpandString;
      break;
    case kRegInteger:
      valueType = reg::kDword;
      break;
    case kRegBytes:
      valueType = reg::kBinary;
      break;
    default:
      FailRegistry(reg::kCantWrite);
  }
  // By this point valueType is set, because both the default case and a failed query have already
  // thrown.
  if (long error = key.Set(valueName, ValueOfType(valueType, value))) FailRegistry(error);
}

void DeleteRegValue(const std::string& keyPath, const std::string& valueName) {
  reg::Key key;
  // The delete is attempted only when the key opens, and its result is ignored, so a missing value
  // passes silently.
  if (reg::Key::Open(reg::Root::LocalMachine, keyPath, false, key) == reg::kSuccess) key.Delete(valueName);
}

}  // namespace orbeta
