// The about box: the program's logo and version, the system, the memory and the engine.
#pragma once

#include <gtkmm.h>

namespace orbeta {

// Shows the box over `owner` until its OK is pressed.
void ShowAboutBox(Gtk::Window& owner);

}  // namespace orbeta
