// Settings read and written by name from outside the kiosk (the command line): each value is
// checked against what the settings table says the key holds before anything is written.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/settings_fields.h"

namespace orbeta {

// A section, key or value the settings file does not take; the text says what it would take.
class SettingRefused : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// The key named so (without case); an unknown section or key is refused, naming the nearest.
const settings_fields::SettingKey& FindSettingKey(std::string_view section, std::string_view key);

// The bytes to store for `value` (UTF-8 text), or SettingRefused naming what the key takes.
// File names are checked from `folder` when relative.
std::string CheckSettingValue(const settings_fields::SettingKey& entry, std::string_view value,
                              const std::string& folder);

// The keys of the sections in the table's order, each with the value the kiosk uses (UTF-8),
// and whether the file holds it. `section` empty: every section.
struct SettingValue {
  const settings_fields::SettingKey* entry;
  std::string value;
  bool set;
};
std::vector<SettingValue> ListSettings(const std::string& file, std::string_view section = {});

// Writes `value` into the key, with every key the value implies (an extension list's count),
// all in one atomic replacement, after checking that the kiosk reads the whole file as before
// except for this change. Nothing is written when anything is refused. Returns the lines
// written, as "[Section] Key=value".
std::vector<std::string> SetSetting(const std::string& file, std::string_view section, std::string_view key,
                                    std::string_view value);

}  // namespace orbeta
