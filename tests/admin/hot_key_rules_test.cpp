#include "admin/hot_key_rules.h"

#include <gtest/gtest.h>

#include "admin/settings_texts.h"
#include "platform/virtual_keys.h"

namespace orbeta {
namespace {

TEST(HotKeyRefusal, RefusesTheKiosksKeysAndAKeyAnotherLinkHas) {
  const std::array<std::uint16_t, 5> keys{114, 115, 0, 117, 118};  // F3, F4, none, F6, F7
  constexpr std::uint16_t kF8 = 0x77, kF9 = 0x78, kCtrl = 16384;
  struct Case {
    std::size_t link;
    std::uint16_t code;
    int refusal;
  };
  const Case cases[] = {
      {2, 0, 0},                                   // no key
      {2, 116, 0},                                 // F5, free
      {0, 114, 0},                                 // its own key again
      {2, kF8, text::kKeyOfTheKiosk},              // the password dialog
      {2, kF9, text::kKeyOfTheKiosk},              // the site list
      {2, vk::F10, text::kKeyOfTheKiosk},          // the settings
      {2, vk::F1, text::kKeyOfTheKiosk},           // help
      {2, vk::F12, text::kKeyOfTheKiosk},          // the tour
      {2, vk::LWin, text::kKeyOfTheKiosk},         //
      {2, vk::BrowserHome, text::kKeyOfTheKiosk},  //
      {2, vk::Multiply, text::kKeyOfTheKiosk},     // Shift with it asks for the password
      {2, 115, text::kKeyOfAnotherLink},           // link 2's F4
      {2, kCtrl | 115, 0},                         // with a modifier (from the file): never fires
      {3, kCtrl | kF8, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(HotKeyRefusal(c.link, c.code, keys), c.refusal) << c.link << "/" << c.code;
}

}  // namespace
}  // namespace orbeta
