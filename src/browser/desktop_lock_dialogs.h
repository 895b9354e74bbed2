// What the desktop lock shows and asks when its library cannot be found: the message in an
// error box, and the library file in a file chooser.
#pragma once

#include "kiosk/desktop_lock.h"

namespace orbeta {

DesktopLockHooks DesktopLockDialogs();

}  // namespace orbeta
