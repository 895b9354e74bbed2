/*
 * Decides which keysyms and XKB action types belong to the server, and makes a copy of a key
 * binding with them blanked. Record keeps each stripped keycode's binding before and after
 * blanking. Restore rewrites only keys that Strip recorded, and then empties the record. Blanking
 * replaces entries in place, so a stripped key keeps its symbol count and layout.
 */
#include "platform/server_keys.h"

// Definitions only: the symbol and action numbers, no Xlib.
#include <X11/XF86keysym.h>
#include <X11/extensions/XKB.h>
#include <X11/keysym.h>

#include <algorithm>

namespace orbeta::server_keys {
namespace {

// X's NoSymbol value. It is written in place of each server keysym, so the symbol vector keeps its
// length.
constexpr std::uint32_t kNoSymbol = 0;

constexpr std::uint32_t kServerKeysyms[] = {
    XF86XK_Switch_VT_1,  XF86XK_Switch_VT_2,  XF86XK_Switch_VT_3,   XF86XK_Switch_VT_4, XF86XK_Switch_VT_5,
    XF86XK_Switch_VT_6,  XF86XK_Switch_VT_7,  XF86XK_Switch_VT_8,   XF86XK_Switch_VT_9, XF86XK_Switch_VT_10,
    XF86XK_Switch_VT_11, XF86XK_Switch_VT_12, XK_Terminate_Server,  XF86XK_Ungrab,      XF86XK_ClearGrab,
    XF86XK_Next_VMode,   XF86XK_Prev_VMode,   XF86XK_LogWindowTree, XF86XK_LogGrabInfo,
};

// Console and screen switching, ending the server, and the server's private actions (grab
// breaking, video modes, logs).
constexpr std::uint8_t kServerActionTypes[] = {XkbSA_SwitchScreen, XkbSA_Terminate, XkbSA_XFree86Private};

}  // namespace

bool IsServerKeysym(std::uint32_t keysym) {
  return std::find(std::begin(kServerKeysyms), std::end(kServerKeysyms), keysym) != std::end(kServerKeysyms);
}

bool IsServerAction(const KeyAction& action) {
  return std::find(std::begin(kServerActionTypes), std::end(kServerActionTypes), action.type) !=
         std::end(kServerActionTypes);
}

void DropEmptyActions(KeyBinding& key) {
  // A key whose every action was replaced by KeyAction{} (type 0) ends up with no actions, the
  // same as a key the server reports without any. On an already empty vector this does nothing.
  if (std::all_of(key.actions.begin(), key.actions.end(), [](const KeyAction& a) { return a.type == XkbSA_NoAction; }))
    key.actions.clear();
}

std::optional<KeyBinding> Stripped(const KeyBinding& key) {
  const bool serverKeys = std::any_of(key.keysyms.begin(), key.keysyms.end(), IsServerKeysym) ||
                          std::any_of(key.actions.begin(), key.actions.end(), IsServerAction);
  // Returning nothing tells Strip that the key has nothing to record.
  if (!serverKeys) return std::nullopt;
  KeyBinding stripped = key;
  std::replace_if(stripped.keysyms.begin(), stripped.keysyms.end(), IsServerKeysym, kNoSymbol);
  std::replace_if(stripped.actions.begin(), stripped.actions.end(), IsServerAction, KeyAction{});
  DropEmptyActions(stripped);
  return stripped;
}

Keymap Record::Strip(const Keymap& current) {
  Keymap rewrite;
  for (const auto& [keycode, key] : current) {
    // A key stripped earlier and still exactly as stripped has no server parts, so Stripped gives
    // nothing and its record survives through the else branch. A key rebound since then no longer
    // matches `after` and is forgotten.
    if (const std::optional<KeyBinding> stripped = Stripped(key)) {
      rewrite[keycode] = *stripped;
      changes_[keycode] = {key, *stripped};
    } else if (auto change = changes_.find(keycode); change != changes_.end() && change->second.after != key) {
      changes_.erase(change);
    }
  }
  // Records for keycodes that are gone from the keymap are dropped.
  std::erase_if(changes_, [&](const auto& change) { return !current.contains(change.first); });
  return rewrite;
}

Keymap Record::Restore(const Keymap& current) {
  Keymap rewrite;
  // Only keys still equal to the binding that Strip left get their old binding back. The record is
  // cleared in any case, so a second Restore rewrites nothing.
  for (const auto& [keycode, change] : changes_)
    if (auto key = current.find(keycode); key != current.end() && key->second == change.after)
      rewrite[keycode] = change.before;
  changes_.clear();
  return rewrite;
}

}  // namespace orbeta::server_keys
