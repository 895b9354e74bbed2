/*
 * Connects GTK widgets to settings-bound controls in both directions. Each Bind function registers
 * an observer that writes the control's value into the widget, shows that value once at once, and
 * then connects the widget's change signal so that user edits go back to the control. An Echo pair
 * is shared through a shared_ptr by both lambdas. It stops a value the program shows from coming
 * back as a user modification, and it stops an entry from redrawing text it has just handed on.
 * HotKeyField turns single key presses into a virtual-key code with modifier bits and shows it
 * through HotKeyName.
 */
#include "admin/bound_widgets.h"

#include <algorithm>
#include <memory>
#include <string>

#include "admin/field_text.h"
#include "admin/settings_model.h"
#include "app/settings_helpers.h"
#include "platform/codepage.h"
#include "platform/virtual_keys.h"

namespace orbeta {
namespace {

// Stops the widget's own signal from handing a value back while the control's value is shown.
struct Echo {
  // Set around every set_* call an observer makes; the widget's signal handler does nothing while
  // it is true.
  bool showing = false;
  bool editing = false;  // the widget hands its own change on: it shows it already
};

}  // namespace

void BindCheck(Gtk::CheckButton& box, FlagControl& control) {
  // The Echo lives as long as either lambda holds it. The widget and the control are captured by
  // reference, so both must outlive these connections.
  auto echo = std::make_shared<Echo>();
  control.Observe([&box, &control, echo] {
    echo->showing = true;
    box.set_active(control.Checked());
    echo->showing = false;
  });
  // This runs before the toggled handler is connected, so the initial value cannot return as a
  // user change.
  box.set_active(control.Checked());
  box.signal_toggled().connect([&box, &control, echo] {
    if (!echo->showing) control.SetChecked(box.get_active());
  });
}

void BindEntry(Gtk::Entry& entry, TextControl& control, EntryKind kind) {
  auto echo = std::make_shared<Echo>();
  const auto show = [&entry, &control, echo] {
    // An entry that is handing on its own edit keeps what the user typed; redrawing it would
    // replace an address typed in international form with its stored ASCII form.
    if (echo->editing) return;
    echo->showing = true;
    entry.set_text(Cp1252ToUtf8(control.Text()));
    echo->showing = false;
  };
  control.Observe(show);
  show();
  // GTK cuts pasted multi-line text down to its first line.
  g_object_set(entry.gobj(), "truncate-multiline", TRUE, nullptr);
  entry.signal_changed().connect([&entry, &control, echo, kind] {
    if (echo->showing) return;
    const bool numeric = kind == EntryKind::Numeric;
    // A text the file cannot hold stays in the entry, where OK refuses it; the control keeps
    // the last text it can store, and an address its ASCII form while the entry shows it typed.
    const auto stored = FieldTextForFile(entry.get_text().raw(), kind == EntryKind::Address);
    // When FieldTextForFile yields nothing, the control keeps its previous text and the entry
    // keeps the user's text.
    if (!stored) return;
    std::string text = *stored;
    // The text is cut at the first CR or LF, so "abc\r\ndef" stores "abc".
    if (text.find_first_of("\r\n") != std::string::npos) text = text.substr(0, text.find_first_of("\r\n"));
    // For example, typing "12a3" beeps and resets the entry to "123". The showing flag makes the
    // nested changed signal return early.
    if (numeric && IntegerControl::DigitsOf(text) != text) {
      entry.error_bell();
      text = IntegerControl::DigitsOf(text);
      echo->showing = true;
      entry.set_text(text);
      echo->showing = false;
    }
    // The observer that EditText runs sees this flag and leaves the entry alone.
    echo->editing = true;
    control.EditText(text);
    echo->editing = false;
  });
}

void BindSpin(Gtk::SpinButton& spin, TextControl& control, int min, int max) {
  spin.set_range(min, max);
  spin.set_increments(1, 10);
  spin.set_digits(0);
  spin.set_numeric(true);
  // Length and width come from the digits of max: a max of 9999 allows 4 characters and a width of
  // 5.
  spin.set_max_length(static_cast<int>(std::to_string(max).size()));
  spin.set_width_chars(static_cast<int>(std::to_string(max).size()) + 1);
  auto echo = std::make_shared<Echo>();
  const auto show = [&spin, &control, echo, min, max] {
    // With a range of 0 to 100, the text "250" clamps to 100 and is stored as "100" by SetText,
    // which is not a modification. The text "050" reads as 50, so it is kept as written.
    const int value = std::clamp(LooseStrToInt(control.Text()), min, max);
    if (value != LooseStrToInt(control.Text())) control.SetText(std::to_string(value));
    echo->showing = true;
    spin.set_value(value);
    echo->showing = false;
  };
  control.Observe(show);
  show();
  spin.signal_value_changed().connect([&spin, &control, echo] {
    if (!echo->showing) control.EditText(std::to_string(spin.get_value_as_int()));
  });
}

void BindRadios(const std::vector<Gtk::RadioButton*>& buttons, Gtk::RadioButton& none, RadioGroupControl& control) {
  auto echo = std::make_shared<Echo>();
  // buttons is captured by value because the caller's vector need not outlive the observer.
  const auto show = [buttons, &none, &control, echo] {
    echo->showing = true;
    // No chosen value, or an index beyond the buttons, activates the hidden none button, so no
    // visible button stays active.
    if (auto chosen = control.Chosen(); chosen && *chosen < buttons.size())
      buttons[*chosen]->set_active(true);
    else
      none.set_active(true);
    echo->showing = false;
  };
  control.Observe(show);
  show();
  for (std::size_t i = 0; i < buttons.size(); ++i)
    buttons[i]->signal_toggled().connect([button = buttons[i], i, &control, echo] {
      // Toggled fires for both the button being left and the one being chosen; only the newly
      // active button calls Choose.
      if (!echo->showing && button->get_active()) control.Choose(i);
    });
}

Glib::ustring HotKeyName(std::uint16_t code) {
  if (code == 0) return "";
  std::string name;
  if (code & kHotKeyCtrl) name += "Ctrl+";
  if (code & kHotKeyAlt) name += "Alt+";
  if (code & kHotKeyShift) name += "Shift+";
  // The low byte is the virtual-key code and the last keysym gives its name. A code with no keysym
  // shows "#" and its decimal value, so 0x1E8 with no keysym reads "Ctrl+#232" if bit 0x100 is
  // kHotKeyCtrl.
  const auto keysyms = vk::Keysyms(static_cast<std::uint16_t>(code & 0xFF));
  const char* key = keysyms.empty() ? nullptr : gdk_keyval_name(keysyms.back());
  return name + (key ? std::string(key) : "#" + std::to_string(code & 0xFF));
}

HotKeyField::HotKeyField() {
  set_editable(false);
  // Connected to run before the entry's own handler. Because OnKey returns true for the keys it
  // handles, the text changes only through SetCode.
  signal_key_press_event().connect(sigc::mem_fun(*this, &HotKeyField::OnKey), false);
}

void HotKeyField::SetCode(std::uint16_t code) {
  code_ = code;
  set_text(HotKeyName(code));
}

bool HotKeyField::OnKey(GdkEventKey* event) {
  // Tab and Shift+Tab pass through so that focus can move on.
  if (event->keyval == GDK_KEY_Tab || event->keyval == GDK_KEY_ISO_Left_Tab) return false;
  std::uint16_t code = 0;
  if (event->keyval != GDK_KEY_BackSpace && event->keyval != GDK_KEY_Delete) {
    const std::uint16_t key = vk::FromKeysym(event->keyval);
    // A modifier pressed alone, or a keysym with no virtual key, is consumed without change while
    // the field waits for the key of a combination.
    const bool modifierAlone = key == vk::Shift || key == vk::Control || key == vk::Menu ||
                               (key >= vk::LShift && key <= vk::RMenu) || key == 0;
    if (modifierAlone) return true;
    code = HotKeyFieldCode(key, event->state & GDK_SHIFT_MASK, event->state & GDK_CONTROL_MASK,
                           event->state & GDK_MOD1_MASK);
  }
  // A refused code leaves the old code in place, and the key is still consumed.
  if (Accepts && !Accepts(code)) return true;
  SetCode(code);
  // Only typed keys notify; the program's own SetCode calls do not.
  if (OnCodeChanged) OnCodeChanged(code);
  return true;
}

}  // namespace orbeta
