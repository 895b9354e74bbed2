// The keys on which the X server acts itself instead of passing them to its clients: switching
// to a text console (Ctrl+Alt+F1…F12), ending the server (Ctrl+Alt+Backspace), breaking grabs,
// changing the video mode, writing its debugging logs. No key grab stops them; a locked kiosk
// takes their symbols and actions out of the keymap and gives them back when it unlocks.
//
// This part works on a copy of the keymap, without a display: which symbols and actions are the
// server's, a key without them, and the record of what was taken away.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace orbeta::server_keys {

// One action of a key level as XKB stores it: its type, then seven bytes of data.
struct KeyAction {
  std::uint8_t type = 0;  // 0: no action
  std::array<std::uint8_t, 7> data{};
  bool operator==(const KeyAction&) const = default;
};

// One key as XKB holds it: the symbols and actions of each group's levels (group by group,
// `width` levels each), and what gives them that layout.
struct KeyBinding {
  std::uint8_t groupInfo = 0;           // number of groups and what to do beyond them
  std::uint8_t width = 0;               // levels per group
  std::array<std::uint8_t, 4> types{};  // the key type of each group
  std::vector<std::uint32_t> keysyms;
  std::vector<KeyAction> actions;  // empty when the key has none, else one per symbol
  bool operator==(const KeyBinding&) const = default;
};

using Keymap = std::map<int, KeyBinding>;  // by keycode

bool IsServerKeysym(std::uint32_t keysym);
bool IsServerAction(const KeyAction& action);

// A key's actions are empty when none of them does anything, as the server reports them.
void DropEmptyActions(KeyBinding& key);

// The key with no server symbol and no server action left; nothing when it had none.
std::optional<KeyBinding> Stripped(const KeyBinding& key);

// What the lock took out of the keymap, key by key: the binding before and the one it left.
class Record {
 public:
  // The keys of `current` to rewrite without their server symbols and actions. A key that
  // someone changed since the last strip is remembered as it is now; one they changed to
  // something without server keys is forgotten.
  Keymap Strip(const Keymap& current);
  // The keys to rewrite to give back what was taken: those still as the strip left them, so
  // that a key changed meanwhile keeps its new binding. Forgets the record.
  Keymap Restore(const Keymap& current);
  bool Empty() const { return changes_.empty(); }

 private:
  struct Change {
    KeyBinding before;
    KeyBinding after;
  };
  std::map<int, Change> changes_;
};

}  // namespace orbeta::server_keys
