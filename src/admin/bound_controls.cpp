#include "admin/bound_controls.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>

#include "app/settings_helpers.h"
#include "platform/integer_text.h"
#include "platform/paths.h"

namespace orbeta {
namespace {

std::int32_t ReadNumber(const IniFile& ini, const BoundControl& control, std::int32_t absent, IntegerRead read) {
  if (read == IntegerRead::Strict) return ini.ReadInteger(control.Section(), control.Key(), absent);
  const auto text = ini.Read(control.Section(), control.Key());
  return text ? LooseStrToInt(*text) : absent;
}

}  // namespace

// ---- BoundControl ----

BoundControl::BoundControl(std::string name, std::string section, std::string key)
    : name_(std::move(name)), section_(std::move(section)), key_(std::move(key)) {}

BoundControl::~BoundControl() { SetSource(nullptr); }

void BoundControl::SetSource(BindingSource* source) {
  if (source_ == source) return;
  if (source_) source_->Unregister(*this);
  source_ = source;
  if (source_) source_->Register(*this);
}

void BoundControl::Refresh() {
  if (!source_) return;
  if (!source_->Enabled()) source_->SetEnabled(true);
  if (!source_->Enabled())
    throw EIllicitIniSourceOp("Refresh of " + name_ + " failed: " + source_->Name() + " not enabled");
  Load(source_->Ini());
}

void BoundControl::Changed(bool marksModified) {
  if (marksModified) modified_ = true;
  for (const auto& observer : observers_) observer();
}

// ---- BindingSource ----

BindingSource::~BindingSource() {
  for (BoundControl* control : std::vector<BoundControl*>(controls_)) control->SetSource(nullptr);
}

std::string BindingSource::IniFileNameOf(const std::string& name) {
  const std::size_t slash = name.find_last_of("/\\");
  const std::size_t dot = name.rfind('.');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::string stem = hasExtension ? name.substr(0, dot) : name;
  if (hasExtension && ::strcasecmp(name.c_str() + dot, ".ini") == 0) return ResolveFileName(name);
  // Another extension is replaced: the replacement may exist in another case as well.
  return ResolveFileName(stem + ".ini");
}

void BindingSource::SetFileName(const std::string& name) {
  const bool wasEnabled = Enabled();
  SetEnabled(false);
  fileName_ = name.empty() ? std::string() : IniFileNameOf(name);
  if (wasEnabled) SetEnabled(true);
}

void BindingSource::SetEnabled(bool enabled) {
  if (!enabled) {
    ini_.reset();
    return;
  }
  if (!fileName_.empty()) ini_.emplace(fileName_);
}

void BindingSource::Register(BoundControl& control) {
  Unregister(control);
  controls_.push_back(&control);
}

void BindingSource::Unregister(BoundControl& control) { std::erase(controls_, &control); }

void BindingSource::Refresh() {
  for (BoundControl* control : controls_) control->Refresh();
}

void BindingSource::Save() {
  if (!Enabled()) {
    const std::string name = controls_.empty() ? std::string("(none)") : controls_.front()->Name();
    throw EIllicitIniSourceOp("Save of " + name + " failed: " + name_ + " not enabled");
  }
  // The file as it stands now, so that keys others wrote meanwhile are kept.
  IniFile ini(fileName_);
  ini.HoldWrites();
  for (const BoundControl* control : controls_) control->Save(ini);
  ini.CommitWrites();
  ini_.emplace(fileName_);
  modified_ = false;
}

bool BindingSource::Modified() {
  modified_ = false;
  if (Enabled())
    for (const BoundControl* control : controls_) modified_ = modified_ || control->Modified();
  return modified_;
}

// ---- FlagControl ----

FlagControl::FlagControl(std::string name, std::string section, std::string key, bool absent, FlagTruth truth)
    : BoundControl(std::move(name), std::move(section), std::move(key)), absent_(absent), truth_(truth) {}

void FlagControl::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  Changed(true);
}

void FlagControl::Load(const IniFile& ini) {
  const auto text = ini.Read(Section(), Key());
  if (!text)
    SetChecked(absent_);
  else if (truth_ == FlagTruth::TextIsOne)
    SetChecked(*text == "1");
  else
    SetChecked(ParseInteger(*text) == 1);
}

void FlagControl::Save(IniFile& ini) const { ini.WriteString(Section(), Key(), checked_ ? "1" : "0"); }

// ---- BitFieldControl ----

BitFieldControl::BitFieldControl(std::string name, std::string section, std::string key)
    : BoundControl(std::move(name), std::move(section), std::move(key)) {}

void BitFieldControl::SetState(CheckState state) {
  if (state == CheckState::Grayed && !grayed_) state = CheckState::Unchecked;
  if (state == state_) return;
  state_ = state;
  Changed(true);
}

void BitFieldControl::SetCheckedValue(int position) {
  if (position < 0 || position > 15) throw EBindingError("CheckedValue must be between 0 and 15", 6000);
  if (grayed_ && position % 2 != 0) throw EBindingError("CheckedValue must be even if AllowGrayed is true", 6000);
  position_ = position;
}

void BitFieldControl::SetAllowGrayed(bool allow) {
  if (allow && position_ % 2 != 0) throw EBindingError("AllowGrayed must be false if CheckedValue is odd", 6000);
  grayed_ = allow;
}

void BitFieldControl::Load(const IniFile& ini) {
  const auto value = static_cast<std::uint32_t>(ini.ReadInteger(Section(), Key(), absent_));
  const std::uint32_t field = (value >> position_) & (grayed_ ? 3u : 1u);
  if (field == 2)
    SetState(CheckState::Grayed);
  else if (field == 3)
    SetState(default_);
  else
    SetState((field ^ (inverted_ ? 1u : 0u)) ? CheckState::Checked : CheckState::Unchecked);
}

void BitFieldControl::Save(IniFile& ini) const {
  std::uint32_t s = static_cast<std::uint32_t>(state_);
  if (state_ != CheckState::Grayed && inverted_) s ^= 1u;
  const std::uint32_t old = static_cast<std::uint32_t>(ini.ReadInteger(Section(), Key(), 0)) & 0xFFFFu;
  const std::uint32_t mask = (grayed_ ? 3u : 1u) << position_;
  const std::uint32_t updated = ((old & ~mask) | (s << position_)) & 0xFFFFu;
  ini.WriteInteger(Section(), Key(), static_cast<std::int32_t>(updated));
}

// ---- RadioGroupControl ----

RadioGroupControl::RadioGroupControl(std::string name, std::string section, std::string key,
                                     std::vector<std::int32_t> values, std::int32_t absent, IntegerRead read)
    : BoundControl(std::move(name), std::move(section), std::move(key)),
      values_(std::move(values)),
      absent_(absent),
      read_(read) {}

void RadioGroupControl::Choose(std::size_t index) {
  if (index >= values_.size() || chosen_ == index) return;
  chosen_ = index;
  Changed(true);
}

void RadioGroupControl::Load(const IniFile& ini) {
  const std::int32_t value = ReadNumber(ini, *this, absent_, read_);
  const auto found = std::find(values_.begin(), values_.end(), value);
  if (found != values_.end()) {
    Choose(static_cast<std::size_t>(found - values_.begin()));
  } else if (chosen_) {
    chosen_.reset();
    Changed(false);
  }
}

void RadioGroupControl::Save(IniFile& ini) const {
  if (chosen_) ini.WriteInteger(Section(), Key(), values_[*chosen_]);
}

// ---- TextControl, IntegerControl ----

TextControl::TextControl(std::string name, std::string section, std::string key, std::string absent)
    : BoundControl(std::move(name), std::move(section), std::move(key)), absent_(std::move(absent)) {}

void TextControl::Assign(const std::string& text, bool marksModified) {
  if (text == text_) return;
  text_ = text;
  Changed(marksModified);
}

void TextControl::SetText(const std::string& text) { Assign(text, false); }
void TextControl::EditText(const std::string& text) { Assign(text, true); }

void TextControl::Load(const IniFile& ini) { SetText(ini.ReadString(Section(), Key(), absent_)); }

void TextControl::Save(IniFile& ini) const {
  if (!writeAsHex_) {
    ini.WriteString(Section(), Key(), text_);
    return;
  }
  const std::int32_t value = ParseInteger(text_).value_or(LooseStrToInt(absent_));
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%04X", static_cast<unsigned>(value));
  ini.WriteString(Section(), Key(), hex);
}

IntegerControl::IntegerControl(std::string name, std::string section, std::string key, std::int32_t absent,
                               IntegerRead read)
    : TextControl(std::move(name), std::move(section), std::move(key), std::to_string(absent)), read_(read) {}

bool IntegerControl::AcceptsKey(char32_t c) { return (c >= U'0' && c <= U'9') || c == U'\b' || c == U'\t'; }

std::string IntegerControl::DigitsOf(const std::string& text) {
  std::string digits;
  for (char c : text)
    if (c >= '0' && c <= '9') digits += c;
  return digits;
}

void IntegerControl::Load(const IniFile& ini) {
  SetText(std::to_string(ReadNumber(ini, *this, LooseStrToInt(absent_), read_)));
}

// ---- GridControl ----

GridControl::GridControl(std::string name, std::string section, std::string key, int rows, int columns,
                         std::string absent)
    : BoundControl(std::move(name), std::move(section), std::move(key)),
      rows_(rows),
      columns_(columns),
      absent_(std::move(absent)),
      cells_(static_cast<std::size_t>(rows * columns)) {}

const std::string& GridControl::Cell(int row, int column) const {
  return cells_.at(static_cast<std::size_t>(row * columns_ + column));
}

void GridControl::SetCell(int row, int column, const std::string& text) {
  std::string& cell = cells_.at(static_cast<std::size_t>(row * columns_ + column));
  if (cell == text) return;
  cell = text;
  Changed(false);
}

void GridControl::EditCell(int row, int column, const std::string& text) {
  SetCell(row, column, text);
  Changed(true);
}

std::string GridControl::Joined() const {
  std::string joined;
  for (std::size_t i = 0; i < cells_.size(); ++i) joined += (i ? "," : "") + cells_[i];
  return joined;
}

// Cell by cell, each the text up to the next comma; cells beyond the value keep their text.
void GridControl::Load(const IniFile& ini) {
  std::string rest = ini.ReadString(Section(), Key(), absent_) + ",";
  bool changed = false;
  for (std::string& cell : cells_) {
    const std::size_t comma = rest.find(',');
    std::string text = rest.substr(0, comma);
    changed = changed || text != cell;
    cell = std::move(text);
    rest.erase(0, comma + 1);
    if (rest.find(',') == std::string::npos) break;
  }
  if (changed) Changed(false);
}

void GridControl::Save(IniFile& ini) const { ini.WriteString(Section(), Key(), Joined()); }

}  // namespace orbeta
