// The test X server's keymap as other clients see it, read without the desktop lock's own code:
// the core mapping (what `xmodmap -pke` prints), the keys on which the server acts itself, and
// the full XKB description of every key. Xlib's macros clash with GoogleTest: include it last.
#pragma once

#include <X11/Xlib.h>

#include <map>
#include <string>
#include <vector>

namespace orbeta::test {

// Each keycode's symbols through the core protocol, without the trailing NoSymbol entries.
using CoreKeymap = std::map<int, std::vector<KeySym>>;
CoreKeymap ReadCoreKeymap(Display* display);

// Whether the symbol is one of the server's own: XF86Switch_VT_1…12, Terminate_Server,
// XF86Ungrab, XF86ClearGrab, XF86Next_VMode, XF86Prev_VMode, XF86LogWindowTree, XF86LogGrabInfo.
bool IsServerKeysym(KeySym keysym);

// What in the keymap switches the console, ends the server or is another of the server's own
// keys: "keycode N: SYMBOL" for each symbol, "keycode N: action T" for each XKB action. Empty
// when the keymap holds none.
std::vector<std::string> ServerKeysIn(Display* display);

// Each key's XKB description as text, by keycode: its groups, types, symbols and actions. A
// change through the core protocol can change how the core mapping shows keys it did not touch
// (its width); their XKB descriptions stay.
std::map<int, std::string> XkbKeys(Display* display);

// Sets a keycode's symbols through the core protocol, as `xmodmap -e 'keycode N = ...'` does.
void SetKeycode(Display* display, int keycode, const std::vector<KeySym>& keysyms);

}  // namespace orbeta::test
