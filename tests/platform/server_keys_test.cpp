/*
 * Checks which keysyms and actions the server owns, that Stripped clears them from one key
 * binding, and that a Record strips a keymap and later restores it. Stripped gives std::nullopt
 * when a key has nothing to clear, so stripping twice changes nothing. Record::Strip returns only
 * the keys it rewrote and remembers them. Record::Restore gives back the remembered bindings only
 * for keys still as the strip left them, and then the record is empty. A key changed or removed
 * between the calls is dropped from the record.
 */
#include "platform/server_keys.h"

#include <gtest/gtest.h>

#include <X11/XF86keysym.h>
#include <X11/extensions/XKB.h>
#include <X11/keysym.h>

#include <string>

namespace orbeta::server_keys {
namespace {

// A stripped level holds this symbol where the server's symbol was.
constexpr std::uint32_t kNoSymbol = 0;
const KeyAction kNone{};
const KeyAction kSwitchScreen{XkbSA_SwitchScreen, {1}};
const KeyAction kTerminate{XkbSA_Terminate, {}};
// This private action, with the text "Ungrab" as its data, counts as a server action.
const KeyAction kUngrab{XkbSA_XFree86Private, {'U', 'n', 'g', 'r', 'a', 'b'}};
// An ordinary modifier action: it must survive every strip untouched.
const KeyAction kSetMods{XkbSA_SetMods, {1, 4}};

// A key of one group, `keysyms.size()` levels wide.
KeyBinding Key(std::vector<std::uint32_t> keysyms, std::vector<KeyAction> actions = {}) {
  KeyBinding key;
  key.groupInfo = 1;
  // One group, so the width equals the number of levels: five keysyms give width 5.
  key.width = static_cast<std::uint8_t>(keysyms.size());
  key.types = {5, 0, 0, 0};
  key.keysyms = std::move(keysyms);
  key.actions = std::move(actions);
  return key;
}

// F1 as the usual keymaps have it: the fifth level (Ctrl+Alt) switches to the first console.
const KeyBinding kF1 =
    Key({XK_F1, XK_F1, XK_F1, XK_F1, XF86XK_Switch_VT_1}, {kNone, kNone, kNone, kNone, kSwitchScreen});
// Has no actions at all: once the server's action is gone, every action left is kNone and the
// expected binding drops the list.
const KeyBinding kF1Stripped = Key({XK_F1, XK_F1, XK_F1, XK_F1, kNoSymbol});
const KeyBinding kLetterA = Key({XK_a, XK_A});

TEST(ServerKeys, TheServersOwnSymbolsAndActions) {
  for (std::uint32_t keysym = XF86XK_Switch_VT_1; keysym <= XF86XK_Switch_VT_12; ++keysym)
    EXPECT_TRUE(IsServerKeysym(keysym)) << std::hex << keysym;
  const std::uint32_t others[] = {XK_Terminate_Server, XF86XK_Ungrab,        XF86XK_ClearGrab,  XF86XK_Next_VMode,
                                  XF86XK_Prev_VMode,   XF86XK_LogWindowTree, XF86XK_LogGrabInfo};
  for (std::uint32_t keysym : others) EXPECT_TRUE(IsServerKeysym(keysym)) << std::hex << keysym;
  // Both ends of the console-switch range and the values just outside it must not count.
  const std::uint32_t neighbours[] = {
      0, XK_F1, XK_BackSpace, XF86XK_Switch_VT_1 - 1, XF86XK_Switch_VT_12 + 1, XF86XK_Back, XF86XK_AudioMute};
  for (std::uint32_t keysym : neighbours) EXPECT_FALSE(IsServerKeysym(keysym)) << std::hex << keysym;

  for (const KeyAction& action : {kSwitchScreen, kTerminate, kUngrab}) EXPECT_TRUE(IsServerAction(action));
  for (const KeyAction& action : {kNone, kSetMods}) EXPECT_FALSE(IsServerAction(action));
}

TEST(ServerKeys, AStrippedKeyKeepsEverythingButTheServersSymbolsAndActions) {
  KeyBinding twoGroups =
      Key({XK_BackSpace, XK_BackSpace, XK_BackSpace, XK_Terminate_Server}, {kNone, kNone, kNone, kTerminate});
  // Two groups of two levels each, so the fourth keysym is the second group's second level.
  twoGroups.groupInfo = 2;
  twoGroups.width = 2;
  KeyBinding twoGroupsStripped = Key({XK_BackSpace, XK_BackSpace, XK_BackSpace, kNoSymbol});
  twoGroupsStripped.groupInfo = 2;
  twoGroupsStripped.width = 2;
  struct Case {
    const char* what;
    KeyBinding key;
    std::optional<KeyBinding> stripped;
  };
  const Case cases[] = {
      {"console switch", kF1, kF1Stripped},
      {"server kill in the second group", twoGroups, twoGroupsStripped},
      {"a server symbol without action", Key({XK_KP_Divide, XF86XK_Ungrab}), Key({XK_KP_Divide, kNoSymbol})},
      {"a server action on another symbol", Key({XK_F2, XK_F2}, {kSetMods, kSwitchScreen}),
       Key({XK_F2, XK_F2}, {kSetMods, kNone})},
      {"a key of a server symbol alone", Key({XF86XK_Next_VMode}, {kUngrab}), Key({kNoSymbol})},
      {"nothing of the server's", Key({XK_Shift_L}, {kSetMods}), std::nullopt},
      {"no symbols at all", Key({}), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // std::nullopt means the key is left as it was.
    EXPECT_EQ(Stripped(c.key), c.stripped);
    if (c.stripped) {
      EXPECT_EQ(Stripped(*c.stripped), std::nullopt) << "a second strip changes nothing";
    }
  }
}

TEST(ServerKeys, TheRecordGivesBackWhatItTookAndNothingElse) {
  // Keycode 10 has nothing of the server's, so it must be missing from what Strip returns.
  const Keymap original = {{10, kLetterA}, {67, kF1}, {68, Key({XK_F2, XF86XK_Switch_VT_2})}};
  Record record;
  const Keymap stripped = record.Strip(original);
  EXPECT_EQ(stripped, (Keymap{{67, kF1Stripped}, {68, Key({XK_F2, kNoSymbol})}}));
  Keymap locked = original;
  // Writes the rewritten keys back, as the keymap's owner would after a lock.
  for (const auto& [keycode, key] : stripped) locked[keycode] = key;
  // The keys now match what the record left, so they count as already done.
  EXPECT_TRUE(record.Strip(locked).empty()) << "its own change gives no more work";

  // Only the rewritten keys come back, each as it was before the strip.
  EXPECT_EQ(record.Restore(locked), (Keymap{{67, kF1}, {68, Key({XK_F2, XF86XK_Switch_VT_2})}}));
  EXPECT_TRUE(record.Empty());
  // Restore empties the record, so a second call has nothing to give.
  EXPECT_TRUE(record.Restore(locked).empty()) << "given back once";
}

TEST(ServerKeys, KeysChangedWhileStrippedKeepTheirNewBinding) {
  const KeyBinding newF1 = Key({XK_F1, XF86XK_Switch_VT_1}, {kNone, kSwitchScreen});
  const KeyBinding newF1Stripped = Key({XK_F1, kNoSymbol});
  const KeyBinding plainF2 = Key({XK_F2});
  const KeyBinding f2 = Key({XK_F2, XF86XK_Switch_VT_2});
  struct Case {
    const char* what;
    Keymap changedTo;      // key 67 as someone set it while locked (empty: gone)
    Keymap strippedAgain;  // what the strip after the change rewrites
    Keymap laterSetTo;     // set after that strip
    Keymap givenBack;      // what the restore rewrites
  };
  const Case cases[] = {
      {"a new server key is stripped, then given back as it was set",
       {{67, newF1}},
       {{67, newF1Stripped}},
       {},
       {{67, newF1}, {68, f2}}},
      {"a key changed to something else stays", {{67, plainF2}}, {}, {}, {{68, f2}}},
      // Changed after the last strip: the record has not heard of it, the restore sees it.
      {"a key changed just before the restore stays", {{67, kF1Stripped}}, {}, {{67, plainF2}}, {{68, f2}}},
      // Even set back to what the strip had left, the key is no longer the lock's to give back.
      {"a key changed to something else is forgotten", {{67, plainF2}}, {}, {{67, kF1Stripped}}, {{68, f2}}},
      {"a key gone from the keymap is forgotten", {}, {}, {{67, kF1Stripped}}, {{68, f2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Record record;
    Keymap keymap = {{67, kF1}, {68, f2}};
    const auto apply = [&](const Keymap& keys) {
      for (const auto& [keycode, key] : keys) keymap[keycode] = key;
    };
    // Order per case: strip, change or drop key 67, strip again, set keys again, then restore.
    apply(record.Strip(keymap));
    // Erasing first lets an empty changedTo stand for a key removed from the keymap.
    keymap.erase(67);
    apply(c.changedTo);
    const Keymap again = record.Strip(keymap);
    EXPECT_EQ(again, c.strippedAgain);
    apply(again);
    apply(c.laterSetTo);
    EXPECT_EQ(record.Restore(keymap), c.givenBack);
  }
}

}  // namespace
}  // namespace orbeta::server_keys
