// Which keys a link button may take as its hot key: none that the kiosk answers itself, which
// would then do two things at once, and none that another link has.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace orbeta {

// The keys the kiosk answers itself: the Tools menu's F1 (help), F8 (password), F9 (site
// list), F10 (settings) and F12 (tour), F10 also the window manager's menu key; the Windows
// and menu keys; the browser keys the desktop lock reports; the keypad's multiply, which asks
// for the password with Shift.
bool IsKioskKey(std::uint16_t virtualKey);

// The dictionary text that refuses `code` for link `link` (0 to 4) while the links have
// `keys`; 0 when it may take it. No key (0) is always accepted, and so is a code with
// modifier bits (kept from the file): the kiosk compares bare keys, so such a code never fires.
int HotKeyRefusal(std::size_t link, std::uint16_t code, const std::array<std::uint16_t, 5>& keys);

}  // namespace orbeta
