// The warning before the return home for inactivity, in the kiosk's main window on the test's
// X server: it covers the window with its countdown, is an alert for screen readers, and a real
// key ends it without the kiosk going home.
#include <gtest/gtest.h>

#include <atk/atk.h>

#include "browser/main_window_fixture.h"

// Xlib defines macros that clash with gtkmm and GoogleTest names: it comes last.
#include <gdk/gdkx.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace orbeta {
namespace {

void PressShift() {
  Display* display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
  const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
  XTestFakeKeyEvent(display, shift, True, CurrentTime);
  XTestFakeKeyEvent(display, shift, False, CurrentTime);
  XFlush(display);
}

TEST_F(MainWindowTest, WarnsBeforeTheReturnHomeAndAKeyPutsItOff) {
  settings_.replace(settings_.find("Return Home=0"), 13, "Return Home=1");
  settings_.insert(settings_.find("[Navigator Params]\r\n") + 20, "Warn Before Return Home=3\r\n");
  auto window = Open();
  ASSERT_TRUE(RunUntil([&] { return window->Browser().Location() == server_.Url("home.html"); }));
  window->present();
  ASSERT_TRUE(RunUntil([&] { return window->has_toplevel_focus(); }));
  ASSERT_EQ(Settings.WarnBeforeReturnHome, 3);
  // Six seconds without input, the last three of them warned.
  static_cast<SettingsHost&>(*window).ConfigureReturnHomeTimer(6000, true);
  browser::ReturnHomeWarning& warning = window->Warning();
  ASSERT_TRUE(RunUntil([&] { return warning.Shown(); }, 10000));
  EXPECT_EQ(warning.Text(), "This session ends in 3 s. Touch the screen or press a key to continue.");
  AtkObject* alert = warning.Widget().get_accessible()->gobj();
  EXPECT_EQ(atk_object_get_role(alert), ATK_ROLE_ALERT);
  EXPECT_STREQ(atk_object_get_name(alert), warning.Text().c_str());
  EXPECT_EQ(warning.Widget().get_allocated_width(), window->get_child()->get_allocated_width()) << "covers the window";

  window->PendingUrl.clear();
  PressShift();
  ASSERT_TRUE(RunUntil([&] { return !warning.Shown(); }, 2000)) << "the key did not end the warning";
  EXPECT_TRUE(window->PendingUrl.empty()) << "the kiosk went home in spite of the visitor";
  // The count starts again from the key: the warning comes back, not the home page at once.
  ASSERT_TRUE(RunUntil([&] { return warning.Shown(); }, 10000));
  EXPECT_TRUE(window->PendingUrl.empty());
}

}  // namespace
}  // namespace orbeta
