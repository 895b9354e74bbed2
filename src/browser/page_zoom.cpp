/*
 * Tracks one zoom level for the main window and applies it through the `apply` callback. Toolbar
 * commands come through Run. Ctrl+wheel and Ctrl/Alt keys reach OnEvent through an event hook and
 * are turned into zoom commands, but only for events whose top-level window is this window.
 */
#include "browser/page_zoom.h"

#include "platform/virtual_keys.h"
#include "ui/error_report.h"

namespace orbeta::browser {

PageZoom::PageZoom(Gtk::Window& window, std::function<void(double)> apply)
    : window_(window), apply_(std::move(apply)), hook_([this](GdkEvent* event) { return OnEvent(*event); }) {}

void PageZoom::SetEnabled(bool enabled) {
  enabled_ = enabled;
  // Turning zoom off also pushes 1.0 through `apply`.
  if (!enabled) Reset();
}

void PageZoom::Run(ZoomCommand command) {
  if (enabled_) SetLevel(ZoomAfter(level_, command));
}

void PageZoom::SetLevel(double level) {
  level_ = level;
  apply_(level);
}

// Only the events of the main window (pop-ups are inside it): a dialog's keys are its own.
bool PageZoom::OnEvent(const GdkEvent& event) {
  // Before the window is realized, there is no GdkWindow to compare with, so every event passes
  // through.
  GdkWindow* own = window_.get_realized() ? window_.get_window()->gobj() : nullptr;
  if (!own || !event.any.window || gdk_window_get_toplevel(event.any.window) != own) return false;
  // Ctrl+wheel is consumed even while disabled; Run then does nothing, so the page never scrolls
  // with Ctrl.
  if (event.type == GDK_SCROLL && (event.scroll.state & GDK_CONTROL_MASK)) {
    // Up gives -1, down gives 1, and left or right give 0; a smooth scroll replaces this with its
    // own delta_y.
    double deltaY = event.scroll.direction == GDK_SCROLL_UP ? -1 : event.scroll.direction == GDK_SCROLL_DOWN ? 1 : 0;
    if (event.scroll.direction == GDK_SCROLL_SMOOTH) deltaY = event.scroll.delta_y;
    Guarded([&] { Run(ZoomWheelCommand(deltaY)); });
    return true;
  }
  if (event.type != GDK_KEY_PRESS || !enabled_) return false;
  const ZoomCommand command = ZoomKeyCommand(vk::FromKeysym(event.key.keyval), event.key.state & GDK_CONTROL_MASK,
                                             event.key.state & GDK_MOD1_MASK);
  if (command == ZoomCommand::None) return false;
  Guarded([&] { Run(command); });
  return true;
}

}  // namespace orbeta::browser
