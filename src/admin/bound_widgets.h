// GTK widgets that show the settings-bound controls: each shows its control's value whenever
// it changes (a load included) and hands the user's changes back to it.
#pragma once

#include <gtkmm.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "admin/bound_controls.h"

namespace orbeta {

void BindCheck(Gtk::CheckButton& box, FlagControl& control);
// Single-line: a pasted line break never reaches the control. Numeric entries take digits only;
// an address entry hands its international host on in ASCII (FieldTextForFile).
enum class EntryKind { Text, Numeric, Address };
void BindEntry(Gtk::Entry& entry, TextControl& control, EntryKind kind = EntryKind::Text);
// An integer from `min` to `max`, with up-down arrows and as many digits as `max` has. A value
// outside the range is shown and kept as its nearest bound, so that the field shows what OK
// writes; a value that reads as one inside it is kept as it is written.
void BindSpin(Gtk::SpinButton& spin, TextControl& control, int min, int max);
// `buttons[i]` stands for the control's value i; `none` (never shown) is active while the
// key holds another number.
void BindRadios(const std::vector<Gtk::RadioButton*>& buttons, Gtk::RadioButton& none, RadioGroupControl& control);

// A field that takes one key: a virtual-key code, shown by name. A combination with a
// modifier gives the key alone; Backspace and Delete empty the field.
class HotKeyField : public Gtk::Entry {
 public:
  HotKeyField();
  std::uint16_t Code() const { return code_; }
  void SetCode(std::uint16_t code);
  // Asked before a typed key replaces the code: false keeps the code as it was.
  std::function<bool(std::uint16_t)> Accepts;
  std::function<void(std::uint16_t)> OnCodeChanged;

 private:
  bool OnKey(GdkEventKey* event);
  std::uint16_t code_ = 0;
};

// The name of a hot-key code: modifiers, then the key ("Ctrl+F3"); "" for none.
Glib::ustring HotKeyName(std::uint16_t code);

}  // namespace orbeta
