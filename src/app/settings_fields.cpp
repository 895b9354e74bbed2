#include "app/settings_fields.h"

#include <strings.h>

#include "platform/integer_text.h"

namespace orbeta::settings_fields {
namespace {

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::vector<KeySpec> Collect() {
  std::vector<KeySpec> all;
  for (const auto& table : kAllFlags)
    for (const FlagKey& flag : table) all.push_back(flag.Spec());
  for (const auto& table : kAllTexts)
    for (const TextKey& text : table) all.push_back(text.Spec());
  all.insert(all.end(), std::begin(kConvertedKeys), std::end(kConvertedKeys));
  for (const LinkKeys& link : kLinks) all.insert(all.end(), {link.name, link.address, link.hotKey});
  all.insert(all.end(), std::begin(kStoredKeys), std::end(kStoredKeys));
  return all;
}

}  // namespace

std::vector<std::int32_t> AllowedValues(const KeySpec& spec) {
  std::vector<std::int32_t> values;
  if (!spec.allowed) return values;
  std::string_view rest = spec.allowed;
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    values.push_back(StrToInt(std::string(rest.substr(0, comma))));
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
  return values;
}

const std::vector<KeySpec>& AllKeys() {
  static const std::vector<KeySpec> all = Collect();
  return all;
}

const KeySpec* FindKey(std::string_view section, std::string_view key) {
  for (const KeySpec& spec : AllKeys())
    if (SameName(spec.section, section) && SameName(spec.key, key)) return &spec;
  return nullptr;
}

const KeySpec* FindControl(std::string_view control) {
  for (const KeySpec& spec : AllKeys())
    if (spec.control && SameName(spec.control, control)) return &spec;
  return nullptr;
}

}  // namespace orbeta::settings_fields
