/*
 * Reads the core keyboard's XKB symbols and actions into server_keys bindings and writes edited
 * bindings back. The map is fetched once, in the constructor. Keys copies out every keycode.
 * Rewrite edits that same local copy and sends the server the keycode span covering the edits. A
 * rewrite only fills storage the key already has, so its symbol count and layout must match.
 */
#include "platform/x11_server_keys.h"

#include <algorithm>
#include <cstring>

#include "platform/x11_error_trap.h"

namespace orbeta {
namespace {

using server_keys::KeyAction;
using server_keys::KeyBinding;

// An XKB action is a type byte and seven data bytes. Both conversions copy them across unchanged.
KeyAction FromXkb(const XkbAction& action) {
  KeyAction out;
  out.type = action.any.type;
  std::copy(std::begin(action.any.data), std::end(action.any.data), out.data.begin());
  return out;
}

XkbAction ToXkb(const KeyAction& action) {
  XkbAction out;
  // Zeroing first leaves no uninitialised byte in the union sent to the server.
  std::memset(&out, 0, sizeof out);
  out.any.type = action.type;
  std::copy(action.data.begin(), action.data.end(), std::begin(out.any.data));
  return out;
}

KeyBinding BindingOf(XkbDescPtr desc, int keycode) {
  const XkbSymMapRec& map = desc->map->key_sym_map[keycode];
  KeyBinding key;
  key.groupInfo = map.group_info;
  key.width = map.width;
  std::copy(std::begin(map.kt_index), std::end(map.kt_index), key.types.begin());
  // The count covers every group's levels. When the key has an action array, it has this many
  // entries too.
  const int count = XkbKeyNumSyms(desc, keycode);
  const KeySym* keysyms = XkbKeySymsPtr(desc, keycode);
  key.keysyms.assign(keysyms, keysyms + count);
  if (XkbKeyHasActions(desc, keycode)) {
    const XkbAction* actions = XkbKeyActionsPtr(desc, keycode);
    std::transform(actions, actions + count, std::back_inserter(key.actions), FromXkb);
  }
  // Clearing all-NoAction arrays makes such a key compare equal to one without actions, the same
  // form that server_keys::Record compares against.
  server_keys::DropEmptyActions(key);
  return key;
}

// Whether `key` has the layout of the keycode's symbols in `desc`.
bool SameLayout(XkbDescPtr desc, int keycode, const KeyBinding& key) {
  // The comparison is against the binding as first read, not against the server's current one.
  KeyBinding layout = BindingOf(desc, keycode);
  return layout.groupInfo == key.groupInfo && layout.width == key.width && layout.types == key.types &&
         layout.keysyms.size() == key.keysyms.size() &&
         (key.actions.empty() || key.actions.size() == key.keysyms.size());
}

void SetBinding(XkbDescPtr desc, int keycode, const KeyBinding& key) {
  // Writes into the key's existing symbol storage; SameLayout has already checked that the count
  // matches.
  std::copy(key.keysyms.begin(), key.keysyms.end(), XkbKeySymsPtr(desc, keycode));
  if (key.actions.empty()) {
    // A zero action index leaves the key without actions.
    desc->server->key_acts[keycode] = 0;
    return;
  }
  // Resizing gives room for one action per symbol.
  XkbAction* actions = XkbResizeKeyActions(desc, keycode, static_cast<int>(key.actions.size()));
  std::transform(key.actions.begin(), key.actions.end(), actions, ToXkb);
}

}  // namespace

XkbKeymap::XkbKeymap(Display* display)
    : display_(display), desc_(XkbGetMap(display, XkbKeySymsMask | XkbKeyActionsMask, XkbUseCoreKbd)) {
  // Without map or server parts, the key loops would dereference null, so such a reply counts as
  // unread.
  if (desc_ && (!desc_->map || !desc_->server)) desc_.reset();
}

server_keys::Keymap XkbKeymap::Keys() const {
  server_keys::Keymap keys;
  if (!desc_) return keys;
  for (int keycode = desc_->min_key_code; keycode <= desc_->max_key_code; ++keycode)
    keys[keycode] = BindingOf(desc_.get(), keycode);
  return keys;
}

bool XkbKeymap::Rewrite(const server_keys::Keymap& keys) {
  // With nothing to write, the result only tells whether the map was read.
  if (!desc_ || keys.empty()) return desc_ != nullptr;
  const int first = keys.begin()->first, last = keys.rbegin()->first;
  if (first < desc_->min_key_code || last > desc_->max_key_code) return false;
  for (const auto& [keycode, key] : keys)
    if (!SameLayout(desc_.get(), keycode, key)) return false;
  for (const auto& [keycode, key] : keys) SetBinding(desc_.get(), keycode, key);

  // The keys between the first and the last go with their own bindings, unchanged.
  XkbMapChangesRec changes{};
  changes.changed = XkbKeySymsMask | XkbKeyActionsMask;
  changes.first_key_sym = changes.first_key_act = static_cast<KeyCode>(first);
  // Example: keys 9 and 22 give first 9 and a span of 14 keycodes.
  changes.num_key_syms = changes.num_key_acts = static_cast<unsigned char>(last - first + 1);
  X11ErrorTrap trap(display_);
  const bool sent = XkbChangeMap(display_, desc_.get(), &changes);
  return sent && !trap.Failed();
}

}  // namespace orbeta
