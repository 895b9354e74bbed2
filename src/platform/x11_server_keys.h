// The core keyboard's keymap through XKB, as the server keys of the desktop lock read and
// rewrite it: each key's symbols and actions. Xlib's macros clash with other libraries' names:
// include it last.
#pragma once

#include <X11/XKBlib.h>

#include <memory>

#include "platform/server_keys.h"

namespace orbeta {

// The keymap as the server had it when this object was made.
class XkbKeymap {
 public:
  explicit XkbKeymap(Display* display);
  // False when the server has no XKB or did not answer.
  bool Read() const { return desc_ != nullptr; }
  server_keys::Keymap Keys() const;
  // Sets the symbols and actions of the keys given, each in the layout it has in this keymap.
  // True when the server took them.
  bool Rewrite(const server_keys::Keymap& keys);

 private:
  struct Free {
    void operator()(XkbDescPtr desc) const { XkbFreeKeyboard(desc, XkbAllComponentsMask, True); }
  };
  Display* display_;
  std::unique_ptr<XkbDescRec, Free> desc_;
};

}  // namespace orbeta
