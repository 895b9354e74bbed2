/*
 * Decides whether a link may take a hot key by asking, in order, whether the code can fire at all,
 * whether the kiosk answers that key itself, and whether another of the five links already holds
 * it.
 */
#include "admin/hot_key_rules.h"

#include <algorithm>

#include "admin/settings_texts.h"
#include "platform/virtual_keys.h"

namespace orbeta {
namespace {

// F8 and F9 are reached from F1 by offset, since the virtual key codes of F1 to F12 run one after
// another.
constexpr std::uint16_t kF8 = vk::F1 + 7, kF9 = vk::F1 + 8;

constexpr std::uint16_t kKioskKeys[] = {
    vk::F1,
    kF9,
    kF8,
    vk::F10,
    vk::F12,
    vk::LWin,
    vk::RWin,
    vk::Apps,
    vk::Multiply,
    vk::BrowserBack,
    vk::BrowserForward,
    vk::BrowserRefresh,
    vk::BrowserStop,
    vk::BrowserSearch,
    vk::BrowserFavorites,
    vk::BrowserHome,
};

// A code above 255 carries modifier bits and never fires.
bool Fires(std::uint16_t code) { return code != 0 && code <= 0xFF; }

}  // namespace

bool IsKioskKey(std::uint16_t virtualKey) {
  return std::find(std::begin(kKioskKeys), std::end(kKioskKeys), virtualKey) != std::end(kKioskKeys);
}

int HotKeyRefusal(std::size_t link, std::uint16_t code, const std::array<std::uint16_t, 5>& keys) {
  // A code that cannot fire is accepted before any other test, even when it equals another link's
  // code.
  if (!Fires(code)) return 0;
  if (IsKioskKey(code)) return text::kKeyOfTheKiosk;
  for (std::size_t other = 0; other < keys.size(); ++other)
    if (other != link && keys[other] == code) return text::kKeyOfAnotherLink;
  return 0;
}

}  // namespace orbeta
