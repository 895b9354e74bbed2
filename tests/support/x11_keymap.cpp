/*
 * Reads the X server's keymap in two ways for tests: the core mapping with trailing NoSymbol
 * entries cut, and an XKB description held in a Keyboard that frees it when it goes out of scope.
 * ServerKeysIn scans both, matching core symbols against kServerKeysymNames and XKB action types
 * against kServerActions, and gives one text line per hit. XkbKeys renders each key's XKB record
 * as text, so tests can compare keys before and after SetKeycode.
 */
#include "support/x11_keymap.h"

#include <X11/XKBlib.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace orbeta::test {
namespace {

// These are names, not values: each is turned into a KeySym by XStringToKeysym every time
// IsServerKeysym runs.
const char* const kServerKeysymNames[] = {
    "XF86Switch_VT_1",  "XF86Switch_VT_2",  "XF86Switch_VT_3",   "XF86Switch_VT_4", "XF86Switch_VT_5",
    "XF86Switch_VT_6",  "XF86Switch_VT_7",  "XF86Switch_VT_8",   "XF86Switch_VT_9", "XF86Switch_VT_10",
    "XF86Switch_VT_11", "XF86Switch_VT_12", "Terminate_Server",  "XF86Ungrab",      "XF86ClearGrab",
    "XF86Next_VMode",   "XF86Prev_VMode",   "XF86LogWindowTree", "XF86LogGrabInfo",
};
const unsigned char kServerActions[] = {XkbSA_SwitchScreen, XkbSA_Terminate, XkbSA_XFree86Private};

// Deleter for Keyboard; True asks Xlib to free the description record along with all of its
// components.
struct FreeKeyboard {
  void operator()(XkbDescPtr desc) const { XkbFreeKeyboard(desc, XkbAllComponentsMask, True); }
};
using Keyboard = std::unique_ptr<XkbDescRec, FreeKeyboard>;

Keyboard ReadXkb(Display* display) {
  // Fetches only the key types, symbols, actions and explicit components of the core keyboard, the
  // parts that ServerKeysIn and XkbKeys read.
  Keyboard desc(XkbGetMap(display, XkbKeyTypesMask | XkbKeySymsMask | XkbKeyActionsMask | XkbExplicitComponentsMask,
                          XkbUseCoreKbd));
  if (!desc) throw std::runtime_error("the X server's XKB keymap cannot be read");
  return desc;
}

// Lower-case hex of each byte in order, two digits each: bytes 0x0a, 0xff give "0aff". digits has
// room for the two digits and the terminator.
std::string Hex(const void* bytes, std::size_t size) {
  std::string text;
  char digits[3];
  for (std::size_t i = 0; i < size; ++i) {
    std::snprintf(digits, sizeof digits, "%02x", static_cast<const unsigned char*>(bytes)[i]);
    text += digits;
  }
  return text;
}

}  // namespace

bool IsServerKeysym(KeySym keysym) {
  return std::any_of(std::begin(kServerKeysymNames), std::end(kServerKeysymNames),
                     [&](const char* name) { return XStringToKeysym(name) == keysym; });
}

CoreKeymap ReadCoreKeymap(Display* display) {
  int minKeycode = 0, maxKeycode = 0, perKeycode = 0;
  XDisplayKeycodes(display, &minKeycode, &maxKeycode);
  KeySym* map =
      XGetKeyboardMapping(display, static_cast<KeyCode>(minKeycode), maxKeycode - minKeycode + 1, &perKeycode);
  CoreKeymap keymap;
  for (int keycode = minKeycode; keycode <= maxKeycode; ++keycode) {
    const KeySym* row = map + (keycode - minKeycode) * perKeycode;
    // Rows are perKeycode wide and trailing NoSymbol entries are dropped: a row a, A, NoSymbol,
    // NoSymbol of width 4 keeps 2 entries, and a row of NoSymbol only becomes an empty vector.
    int count = perKeycode;
    while (count > 0 && row[count - 1] == NoSymbol) --count;
    keymap[keycode].assign(row, row + count);
  }
  // The keysyms have been copied into keymap, so the array Xlib allocated can be released.
  XFree(map);
  return keymap;
}

std::vector<std::string> ServerKeysIn(Display* display) {
  std::vector<std::string> found;
  for (const auto& [keycode, keysyms] : ReadCoreKeymap(display))
    for (KeySym keysym : keysyms)
      if (IsServerKeysym(keysym))
        found.push_back("keycode " + std::to_string(keycode) + ": " + XKeysymToString(keysym));
  const Keyboard desc = ReadXkb(display);
  for (int keycode = desc->min_key_code; keycode <= desc->max_key_code; ++keycode) {
    if (!XkbKeyHasActions(desc, keycode)) continue;
    const XkbAction* actions = XkbKeyActionsPtr(desc, keycode);
    for (int i = 0; i < XkbKeyNumSyms(desc, keycode); ++i)
      if (std::count(std::begin(kServerActions), std::end(kServerActions), actions[i].type))
        found.push_back("keycode " + std::to_string(keycode) + ": action " + std::to_string(actions[i].type));
  }
  return found;
}

std::map<int, std::string> XkbKeys(Display* display) {
  const Keyboard desc = ReadXkb(display);
  std::map<int, std::string> keys;
  for (int keycode = desc->min_key_code; keycode <= desc->max_key_code; ++keycode) {
    const XkbSymMapRec& map = desc->map->key_sym_map[keycode];
    std::string& text = keys[keycode];
    text = "explicit " + std::to_string(desc->server->c_explicit[keycode]) + " groups " +
           std::to_string(map.group_info) + " width " + std::to_string(map.width) + " types " +
           Hex(map.kt_index, sizeof map.kt_index) + " symbols";
    for (int i = 0; i < XkbKeyNumSyms(desc, keycode); ++i)
      text += " " + std::to_string(XkbKeySymsPtr(desc, keycode)[i]);
    if (XkbKeyHasActions(desc, keycode)) {
      text += " actions";
      for (int i = 0; i < XkbKeyNumSyms(desc, keycode); ++i)
        text += " " + Hex(&XkbKeyActionsPtr(desc, keycode)[i], sizeof(XkbAction));
    }
  }
  return keys;
}

void SetKeycode(Display* display, int keycode, const std::vector<KeySym>& keysyms) {
  // The vector's size is the number of symbols per keycode, and 1 is the number of keycodes
  // changed; XSync waits until the server has applied the change, so a read that follows sees it.
  XChangeKeyboardMapping(display, keycode, static_cast<int>(keysyms.size()), const_cast<KeySym*>(keysyms.data()), 1);
  XSync(display, False);
}

}  // namespace orbeta::test
