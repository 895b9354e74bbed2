/*
 * Builds the single list of every settings key from the constexpr tables and looks keys up in it
 * by section and key or by dialog control, always without case.
 */
#include "app/settings_fields.h"

#include <strings.h>

#include "platform/integer_text.h"

namespace orbeta::settings_fields {
namespace {

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::vector<SettingKey> Collect() {
  std::vector<SettingKey> all;
  // The order here, flags, texts, converted keys, each button's name, address and hot key, then
  // stored keys, is the order listings and section lists follow.
  for (const auto& table : kAllFlags)
    for (const FlagKey& flag : table) all.push_back(flag.AsKey());
  for (const auto& table : kAllTexts)
    for (const TextKey& text : table) all.push_back(text.AsKey());
  all.insert(all.end(), std::begin(kConvertedKeys), std::end(kConvertedKeys));
  for (const LinkKeys& link : kLinks) all.insert(all.end(), {link.name, link.address, link.hotKey});
  all.insert(all.end(), std::begin(kStoredKeys), std::end(kStoredKeys));
  return all;
}

}  // namespace

std::vector<std::int32_t> AllowedValues(const SettingKey& entry) {
  std::vector<std::int32_t> values;
  // "1,0" yields {1, 0}; a key without allowed values yields an empty list.
  if (!entry.allowed) return values;
  std::string_view rest = entry.allowed;
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    values.push_back(StrToInt(std::string(rest.substr(0, comma))));
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
  return values;
}

const std::vector<SettingKey>& AllKeys() {
  // Built once on first use; returned pointers and references stay valid for the whole run.
  static const std::vector<SettingKey> all = Collect();
  return all;
}

const SettingKey* FindKey(std::string_view section, std::string_view key) {
  for (const SettingKey& entry : AllKeys())
    if (SameName(entry.section, section) && SameName(entry.key, key)) return &entry;
  return nullptr;
}

const SettingKey* FindControl(std::string_view control) {
  for (const SettingKey& entry : AllKeys())
    if (entry.control && SameName(entry.control, control)) return &entry;
  return nullptr;
}

}  // namespace orbeta::settings_fields
