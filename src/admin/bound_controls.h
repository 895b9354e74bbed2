// Controls bound to keys of the settings file, and the source that loads and saves them.
//
// Each control keeps its value here, without any window; a window shows it and hands back
// what the user changes. The encodings are those the settings load reads:
// - FlagControl: one setting per key, "1" or "0", read as the settings load reads it;
// - BitFieldControl: a field of one or two bits inside the key's integer (a missing key reads
//   as 32767, so every field shows its checked or default state);
// - RadioGroupControl: the number of the chosen button; no button chosen writes nothing;
// - TextControl and IntegerControl: the text, or the decimal form of the integer;
// - GridControl: the cells joined by "," row by row, without any cut.
// When a key is absent, a control shows `absent`: the value the kiosk itself uses then.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ini_file.h"

namespace orbeta {

// A load or save on a source that has no file open.
class EIllicitIniSourceOp : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A property change that the control refuses; the dialog shows it with its help context.
class EBindingError : public std::invalid_argument {
 public:
  EBindingError(const std::string& text, int helpContext) : std::invalid_argument(text), helpContext(helpContext) {}
  int helpContext;
};

class BindingSource;

class BoundControl {
 public:
  BoundControl(std::string name, std::string section, std::string key);
  virtual ~BoundControl();
  BoundControl(const BoundControl&) = delete;
  BoundControl& operator=(const BoundControl&) = delete;

  const std::string& Name() const { return name_; }
  const std::string& Section() const { return section_; }
  const std::string& Key() const { return key_; }
  // Registers with `source` (none: an ordinary control, never loaded or saved).
  void SetSource(BindingSource* source);
  BindingSource* Source() const { return source_; }

  // Reads the key from the source; a disabled source is enabled first.
  void Refresh();
  virtual void Load(const IniFile& ini) = 0;
  virtual void Save(IniFile& ini) const = 0;
  bool Modified() const { return modified_; }

  // `observer` runs after every change of the value, whether a load, the program or the user
  // made it: the window shows the value and the dialog runs the control's reaction.
  void Observe(std::function<void()> observer) { observers_.push_back(std::move(observer)); }

 protected:
  void Changed(bool marksModified);

 private:
  std::string name_, section_, key_;
  BindingSource* source_ = nullptr;
  bool modified_ = false;
  std::vector<std::function<void()>> observers_;
};

// The source: one settings file and the controls bound to it, in registration order.
class BindingSource {
 public:
  explicit BindingSource(std::string name = "inisrc") : name_(std::move(name)) {}
  ~BindingSource();
  BindingSource(const BindingSource&) = delete;
  BindingSource& operator=(const BindingSource&) = delete;

  const std::string& Name() const { return name_; }
  // The name's extension becomes ".ini" unless it is one in any case; the name is then
  // resolved as the kiosk resolves file names, so a file found as "ORBETA.INI" stays that file.
  void SetFileName(const std::string& name);
  const std::string& FileName() const { return fileName_; }
  static std::string IniFileNameOf(const std::string& name);

  // Enabled: the file is open (read). Enabling needs a file name.
  void SetEnabled(bool enabled);
  bool Enabled() const { return ini_.has_value(); }

  // Every control loads, in registration order (a value that changes runs its reaction).
  void Refresh();
  // Every control writes; the file is then replaced once, atomically. Throws on a disabled
  // source without enabling it, and leaves the file as it was when any write fails.
  void Save();
  // True when any control changed since its load (and clears the source's own flag).
  bool Modified();

  const std::vector<BoundControl*>& Controls() const { return controls_; }
  const IniFile& Ini() const { return *ini_; }

 private:
  friend class BoundControl;
  void Register(BoundControl& control);
  void Unregister(BoundControl& control);

  std::string name_;
  std::string fileName_;
  std::optional<IniFile> ini_;
  std::vector<BoundControl*> controls_;
  bool modified_ = false;
};

// How a flag reads: the text "1" (most flags), or the integer 1 ("User Change").
enum class FlagTruth { TextIsOne, IntegerIsOne };

class FlagControl : public BoundControl {
 public:
  FlagControl(std::string name, std::string section, std::string key, bool absent,
              FlagTruth truth = FlagTruth::TextIsOne);
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);
  void Load(const IniFile& ini) override;
  void Save(IniFile& ini) const override;

 private:
  bool absent_;
  FlagTruth truth_;
  bool checked_ = false;
};

enum class CheckState { Unchecked, Checked, Grayed };

class BitFieldControl : public BoundControl {
 public:
  BitFieldControl(std::string name, std::string section, std::string key);
  CheckState State() const { return state_; }
  void SetState(CheckState state);
  // The field's position (0 to 15); odd positions refuse a two-bit field. Throw EBindingError.
  void SetCheckedValue(int position);
  void SetAllowGrayed(bool allow);
  void SetInverted(bool inverted) { inverted_ = inverted; }
  // The state a field holding 3 shows.
  void SetDefaultValue(CheckState state) { default_ = state; }
  // The integer a missing key reads as (32767 unless set).
  void SetAbsentValue(std::int32_t value) { absent_ = value; }
  void Load(const IniFile& ini) override;
  void Save(IniFile& ini) const override;

 private:
  int position_ = 0;
  bool grayed_ = false;
  bool inverted_ = false;
  CheckState default_ = CheckState::Unchecked;
  std::int32_t absent_ = 32767;
  CheckState state_ = CheckState::Unchecked;
};

// How an integer reads: as the settings file's integers (decimal, "0x" or "$" hexadecimal,
// else the default), or as far as it is numeric (the settings load's loose integers).
enum class IntegerRead { Strict, Loose };

// Radio buttons on one key, each with its number.
class RadioGroupControl : public BoundControl {
 public:
  RadioGroupControl(std::string name, std::string section, std::string key, std::vector<std::int32_t> values,
                    std::int32_t absent, IntegerRead read = IntegerRead::Strict);
  // The chosen button's index; none when the key holds another number.
  std::optional<std::size_t> Chosen() const { return chosen_; }
  void Choose(std::size_t index);
  const std::vector<std::int32_t>& Values() const { return values_; }
  void Load(const IniFile& ini) override;
  void Save(IniFile& ini) const override;

 private:
  std::vector<std::int32_t> values_;
  std::int32_t absent_;
  IntegerRead read_;
  std::optional<std::size_t> chosen_;
};

class TextControl : public BoundControl {
 public:
  TextControl(std::string name, std::string section, std::string key, std::string absent);
  const std::string& Text() const { return text_; }
  // The program sets the text: not a modification.
  void SetText(const std::string& text);
  // The user typed: a modification.
  void EditText(const std::string& text);
  void SetAbsent(std::string absent) { absent_ = std::move(absent); }
  // Saves "0x" and at least four upper-case hexadecimal digits of the decimal text.
  void SetWriteAsHex(bool hex) { writeAsHex_ = hex; }
  void Load(const IniFile& ini) override;
  void Save(IniFile& ini) const override;

 protected:
  std::string absent_;

 private:
  void Assign(const std::string& text, bool marksModified);
  std::string text_;
  bool writeAsHex_ = false;
};

class IntegerControl : public TextControl {
 public:
  IntegerControl(std::string name, std::string section, std::string key, std::int32_t absent,
                 IntegerRead read = IntegerRead::Strict);
  // Typing takes digits, Backspace and Tab only; anything else is refused (with a beep).
  static bool AcceptsKey(char32_t c);
  // A paste keeps only its digits.
  static std::string DigitsOf(const std::string& text);
  void Load(const IniFile& ini) override;

 private:
  IntegerRead read_;
};

class GridControl : public BoundControl {
 public:
  GridControl(std::string name, std::string section, std::string key, int rows, int columns, std::string absent = "");
  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  const std::string& Cell(int row, int column) const;
  // The program sets a cell: not a modification.
  void SetCell(int row, int column, const std::string& text);
  // The user typed into a cell: a modification.
  void EditCell(int row, int column, const std::string& text);
  // The cells joined by ",", row by row.
  std::string Joined() const;
  void Load(const IniFile& ini) override;
  void Save(IniFile& ini) const override;

 private:
  int rows_, columns_;
  std::string absent_;
  std::vector<std::string> cells_;
};

}  // namespace orbeta
