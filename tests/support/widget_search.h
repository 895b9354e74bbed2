// Finding widgets in window tests the way a user finds them: a button by its caption, an open
// window by its type; and driving a modal window while it shows.
#pragma once

#include <gtkmm.h>

#include <functional>
#include <string>
#include <vector>

#include "support/ui_pump.h"

namespace orbeta::test {

// A caption without its accelerator marks ("&" of the dictionary, "_" of GTK).
inline std::string PlainCaption(std::string caption) {
  std::erase(caption, '&');
  std::erase(caption, '_');
  return caption;
}

// The buttons under `root` (depth first) whose caption, without accelerator marks, is
// `caption` (UTF-8).
inline void FindButtons(Gtk::Widget& root, const std::string& caption, std::vector<Gtk::Button*>& found) {
  if (auto* button = dynamic_cast<Gtk::Button*>(&root); button && PlainCaption(button->get_label()) == caption)
    found.push_back(button);
  if (auto* container = dynamic_cast<Gtk::Container*>(&root))
    for (Gtk::Widget* child : container->get_children()) FindButtons(*child, caption, found);
}

// Of those buttons, the leftmost on screen (the first of a row of twins); null when none.
inline Gtk::Button* FindButton(Gtk::Widget& root, const std::string& caption) {
  std::vector<Gtk::Button*> found;
  FindButtons(root, caption, found);
  Gtk::Button* leftmost = nullptr;
  int leftmostX = 0;
  for (Gtk::Button* button : found) {
    int x = 0, y = 0;
    button->translate_coordinates(*button->get_toplevel(), 0, 0, x, y);
    if (!leftmost || x < leftmostX) {
      leftmost = button;
      leftmostX = x;
    }
  }
  return leftmost;
}

// The mapped top-level window of type Window; null when none shows.
template <typename Window>
Window* OpenWindowOf() {
  for (Gtk::Window* window : Gtk::Window::list_toplevels())
    if (auto* found = dynamic_cast<Window*>(window); found && found->get_mapped()) return found;
  return nullptr;
}

// Runs `drive` on the window of type Window once it shows, while `open` shows it modally (and
// returns once it closed); false when it never showed.
template <typename Window>
bool WhileOpen(const std::function<void()>& open, const std::function<void(Window&)>& drive) {
  bool driven = false;
  Glib::signal_idle().connect_once([&] {
    Window* window = nullptr;
    if (!PumpUntil([&] { return (window = OpenWindowOf<Window>()) != nullptr; }, std::chrono::seconds(20))) return;
    driven = true;
    drive(*window);
  });
  open();
  return driven;
}

}  // namespace orbeta::test
