// The pages' zoom in the main window and its pop-ups: the tool bar's A- and A+, Ctrl with plus,
// minus and 0, and Ctrl with the wheel. While the setting is off none of them zooms, and the
// wheel with Ctrl does nothing at all.
#pragma once

#include <gtkmm.h>

#include <functional>

#include "app/zoom_steps.h"
#include "ui/event_hooks.h"

namespace orbeta::browser {

class PageZoom {
 public:
  // `apply` sets the level on every browser of `window`.
  PageZoom(Gtk::Window& window, std::function<void(double level)> apply);
  PageZoom(const PageZoom&) = delete;
  PageZoom& operator=(const PageZoom&) = delete;

  // Off, the level goes back to 100 %.
  void SetEnabled(bool enabled);
  // Nothing while off.
  void Run(ZoomCommand command);
  // The visitor's session ended: back to 100 %.
  void Reset() { SetLevel(1.0); }
  double Level() const { return level_; }

 private:
  bool OnEvent(const GdkEvent& event);
  void SetLevel(double level);

  Gtk::Window& window_;
  std::function<void(double)> apply_;
  bool enabled_ = false;
  double level_ = 1.0;
  ScopedEventHook hook_;
};

}  // namespace orbeta::browser
