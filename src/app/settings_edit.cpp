/*
 * Checks and writes single settings named by section and key, using the settings_fields table as
 * the only source of what each key accepts. Names match without case; an unknown one is refused
 * with the closest names by edit distance, or with every name when none is close.
 * CheckSettingValue turns UTF-8 input into the Windows-1252 bytes the file holds and applies the
 * rules of the key's kind, throwing SettingRefused on the first failure. SetSetting checks
 * everything first, then writes the key and, for an extension list, its count.
 */
#include "app/settings_edit.h"

#include <strings.h>

#include <algorithm>
#include <filesystem>

#include "platform/codepage.h"
#include "platform/ini_file.h"
#include "platform/integer_text.h"

namespace orbeta {
namespace {

using settings_fields::SettingKey;
using settings_fields::ValueKind;

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::size_t EditDistance(std::string_view a, std::string_view b) {
  // Keeps one row of the distance table: row[j] is the cost of turning the first i characters of a
  // into the first j of b.
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      // Deletion, insertion or substitution, case ignored: "Toolbr" to "toolbar" costs 1.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// "did you mean" for the closest names, else the whole list when it is short.
std::string Suggest(std::string_view wanted, const std::vector<std::string>& names) {
  std::size_t best = std::string::npos;
  for (const std::string& name : names) best = std::min(best, EditDistance(wanted, name));
  std::string near;
  // Close means within a third of the wanted length, at least 2: "Secrity" (7 characters) takes
  // distance up to 2, and "Security" at 1 qualifies.
  if (best <= std::max<std::size_t>(2, wanted.size() / 3))
    for (const std::string& name : names)
      if (EditDistance(wanted, name) == best) near += (near.empty() ? "" : ", ") + ("\"" + name + "\"");
  if (!near.empty()) return "; did you mean " + near + "?";
  std::string all;
  for (const std::string& name : names) all += (all.empty() ? "" : ", ") + ("\"" + name + "\"");
  return "; it has " + all;
}

std::vector<std::string> SectionNames() {
  std::vector<std::string> names;
  for (const SettingKey& entry : settings_fields::AllKeys())
    if (std::find(names.begin(), names.end(), entry.section) == names.end()) names.emplace_back(entry.section);
  return names;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

[[noreturn]] void Refuse(const SettingKey& entry, std::string_view value, const std::string& takes) {
  throw SettingRefused("[" + std::string(entry.section) + "] " + entry.key + " takes " + takes + ", not " +
                       Quoted(value));
}

std::string CheckInteger(const SettingKey& entry, std::string_view value) {
  const auto number = ParseInteger(std::string(value));
  // A key without a range (min not below max, as with the default 0 and 0) takes any integer.
  const bool ranged = entry.min < entry.max;
  const std::string takes = ranged ? "an integer from " + std::to_string(entry.min) + " to " + std::to_string(entry.max)
                                   : std::string("an integer");
  if (!number || (ranged && (*number < entry.min || *number > entry.max))) Refuse(entry, value, takes);
  // Stores the canonical decimal: "0x10" becomes "16".
  return std::to_string(*number);
}

std::string CheckChoice(const SettingKey& entry, std::string_view value) {
  const std::vector<std::int32_t> allowed = settings_fields::AllowedValues(entry);
  const auto number = ParseInteger(std::string(value));
  if (number && std::find(allowed.begin(), allowed.end(), *number) != allowed.end()) return std::to_string(*number);
  std::string takes;
  // Lists the allowed values in table order: "1,0" reads "1 or 0".
  for (std::int32_t one : allowed) takes += (takes.empty() ? "" : " or ") + std::to_string(one);
  Refuse(entry, value, takes);
}

void CheckAddress(const SettingKey& entry, std::string_view value) {
  if (value.empty()) return;
  const std::size_t colon = value.find("://");
  // Without "://", substr takes the whole value as the scheme, and the npos test below refuses it.
  const std::string_view scheme = value.substr(0, colon);
  const bool known = SameName(scheme, "http") || SameName(scheme, "https") || SameName(scheme, "file");
  if (colon == std::string_view::npos || !known || colon + 3 == value.size() ||
      value.find_first_of(" \t") != std::string_view::npos)
    Refuse(entry, value, "an http://, https:// or file:// address (or nothing)");
  // Any byte of 0x80 or above is non-ASCII UTF-8, so a host must already be in its ASCII form.
  if (std::any_of(value.begin(), value.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
    Refuse(entry, value, "an address in ASCII (a host such as \"xn--e1afmkfd.xn--p1ai\" in its punycode form)");
}

void CheckFile(const SettingKey& entry, std::string_view value, const std::string& folder) {
  if (value.empty()) return;
  std::filesystem::path path{std::string(value)};
  if (path.is_relative()) path = std::filesystem::path(folder) / path;
  std::error_code error;
  // The error_code form reports an unreadable path as not a regular file instead of throwing.
  if (!std::filesystem::is_regular_file(path, error)) Refuse(entry, value, "the name of an existing file (or nothing)");
}

void CheckExtensions(const SettingKey& entry, std::string_view value) {
  std::string_view rest = value;
  while (!rest.empty()) {
    const std::size_t semicolon = rest.find(';');
    const std::string_view one = rest.substr(0, semicolon);
    // Each piece needs a leading dot, at least one more character and no space, dot or comma after
    // the dot: ".pdf;.doc" passes, "pdf" and ".tar.gz" are refused.
    if (one.size() < 2 || one.front() != '.' || one.find_first_of(" .,", 1) != std::string_view::npos)
      Refuse(entry, value, "extensions such as \".pdf;.doc\"");
    rest = semicolon == std::string_view::npos ? std::string_view() : rest.substr(semicolon + 1);
  }
}

std::size_t ExtensionCount(std::string_view list) {
  // Semicolons plus one: ".pdf;.doc" counts 2; an empty list counts 0.
  return list.empty() ? 0 : static_cast<std::size_t>(std::count(list.begin(), list.end(), ';')) + 1;
}

// The count key that goes with an extension list.
const SettingKey* CountOf(const SettingKey& entry) {
  // Matched by address against the table's entries in the same section, so only the two
  // extension-list keys have a count.
  if (&entry == settings_fields::FindKey(entry.section, settings_fields::kAvailableExt.key))
    return settings_fields::FindKey(entry.section, settings_fields::kAvailableExtCount.key);
  if (&entry == settings_fields::FindKey(entry.section, settings_fields::kForbiddenExt.key))
    return settings_fields::FindKey(entry.section, settings_fields::kForbiddenExtCount.key);
  return nullptr;
}

// The section as the table spells it; an unknown one is refused.
std::string KnownSection(std::string_view section) {
  const std::vector<std::string> sections = SectionNames();
  const auto known =
      std::find_if(sections.begin(), sections.end(), [&](const auto& s) { return SameName(s, section); });
  if (known == sections.end()) throw SettingRefused("unknown section " + Quoted(section) + Suggest(section, sections));
  return *known;
}

}  // namespace

const SettingKey& FindSettingKey(std::string_view section, std::string_view key) {
  const std::string known = KnownSection(section);
  // The lookup itself ignores case, so "security" and "SECURITY" both find the key.
  if (const SettingKey* entry = settings_fields::FindKey(section, key)) return *entry;
  std::vector<std::string> keys;
  for (const SettingKey& entry : settings_fields::AllKeys())
    if (entry.section == known) keys.emplace_back(entry.key);
  throw SettingRefused("unknown key " + Quoted(key) + " in [" + known + "]" + Suggest(key, keys));
}

std::string CheckSettingValue(const SettingKey& entry, std::string_view value, const std::string& folder) {
  if (entry.kind == ValueKind::Address) CheckAddress(entry, value);
  // Converted before any kind check so every branch returns the bytes the file stores.
  const std::string stored = Utf8ToCp1252(value);
  // A value that changes on the round trip has characters Windows-1252 lacks; line breaks would
  // end the INI line.
  if (Cp1252ToUtf8(stored) != value || value.find_first_of("\r\n") != std::string_view::npos)
    Refuse(entry, value, "one line of text in Windows-1252 (Western European letters)");
  switch (entry.kind) {
    case ValueKind::Flag:
    case ValueKind::IntegerFlag:
      // Stricter than the reader, which treats anything but "1" as false: only "0" and "1" are
      // written.
      if (value != "0" && value != "1") Refuse(entry, value, "1 (on) or 0 (off)");
      return stored;
    case ValueKind::Integer:
    case ValueKind::LooseInteger:
      return CheckInteger(entry, value);
    case ValueKind::Choice:
      return CheckChoice(entry, value);
    case ValueKind::File:
      CheckFile(entry, value, folder);
      return stored;
    case ValueKind::ExtensionList:
      CheckExtensions(entry, value);
      return stored;
    case ValueKind::Address:
    case ValueKind::Secret:
    case ValueKind::Text:
    case ValueKind::ProgramList:
      return stored;
  }
  return stored;
}

std::vector<SettingValue> ListSettings(const std::string& file, std::string_view section) {
  const std::string wanted = section.empty() ? std::string() : KnownSection(section);
  const IniFile ini(file);
  std::vector<SettingValue> values;
  for (const std::string& name : SectionNames()) {
    if (!wanted.empty() && name != wanted) continue;
    for (const SettingKey& entry : settings_fields::AllKeys()) {
      if (entry.section != name) continue;
      const auto value = ini.Read(entry.section, entry.key);
      // An absent key reports the table's fallback, marked as not set.
      values.push_back({&entry, Cp1252ToUtf8(value ? *value : std::string(entry.fallback)), value.has_value()});
    }
  }
  return values;
}

std::vector<std::string> SetSetting(const std::string& file, std::string_view section, std::string_view key,
                                    std::string_view value) {
  const SettingKey& entry = FindSettingKey(section, key);
  if (!std::filesystem::is_regular_file(file)) throw std::runtime_error("settings file not found: " + file);
  const std::string folder = std::filesystem::path(file).parent_path().string();
  // The value is checked, and may throw, before anything is opened for writing.
  std::vector<std::pair<const SettingKey*, std::string>> writes = {{&entry, CheckSettingValue(entry, value, folder)}};
  // The count is computed from the input; ";" is the same byte in UTF-8 and Windows-1252.
  if (const SettingKey* count = CountOf(entry)) writes.emplace_back(count, std::to_string(ExtensionCount(value)));
  IniFile ini(file);
  // Both writes go between HoldWrites and CommitWrites, so a list and its count are committed
  // together.
  ini.HoldWrites();
  std::vector<std::string> done;
  for (const auto& [written, stored] : writes) {
    ini.WriteString(written->section, written->key, stored);
    done.push_back("[" + std::string(written->section) + "] " + written->key + "=" + Cp1252ToUtf8(stored));
  }
  ini.CommitWrites();
  return done;
}

}  // namespace orbeta
