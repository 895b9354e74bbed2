// The countdown that warns the visitor before the kiosk returns home for inactivity: a layer
// over the main window and every pop-up, announced to screen readers as an alert. Any input
// while it shows ends it; the input that ends it reaches nothing else.
#pragma once

#include <gtkmm.h>

#include <functional>

#include "ui/event_hooks.h"

namespace orbeta::browser {

class ReturnHomeWarning {
 public:
  // `visitorInput` runs at each input while the warning shows.
  explicit ReturnHomeWarning(std::function<void()> visitorInput);
  ReturnHomeWarning(const ReturnHomeWarning&) = delete;
  ReturnHomeWarning& operator=(const ReturnHomeWarning&) = delete;

  // The layer to lay over everything the warning covers; hidden until Show.
  Gtk::Widget& Widget() { return layer_; }
  // Shows the dictionary's countdown text with `secondsLeft`.
  void Show(int secondsLeft);
  void Hide();
  bool Shown() const { return layer_.get_visible(); }
  Glib::ustring Text() const { return text_.get_text(); }

 private:
  bool OnEvent(const GdkEvent& event);

  std::function<void()> visitorInput_;
  Gtk::EventBox layer_;
  Gtk::Label text_;
  ScopedEventHook hook_;
};

}  // namespace orbeta::browser
