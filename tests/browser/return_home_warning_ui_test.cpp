// The warning before the return home for inactivity, in the kiosk's main window on the test's
// X server: it covers the window with its countdown, is an alert for screen readers, and a real
// key ends it without the kiosk going home.
#include <gtest/gtest.h>

#include <atk/atk.h>

#include <regex>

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
  settings_.insert(settings_.find("[Navigator Params]\r\n") + 20, "Warn Before Return Home=5\r\n");
  auto window = Open();
  ASSERT_TRUE(RunUntil([&] { return window->Browser().Location() == server_.Url("home.html"); }));
  window->present();
  ASSERT_TRUE(RunUntil([&] { return window->has_toplevel_focus(); }));
  ASSERT_EQ(Settings.WarnBeforeReturnHome, 5);
  // Ten seconds without input, the last five of them warned.
  static_cast<SettingsHost&>(*window).ConfigureReturnHomeTimer(10000, true);
  browser::ReturnHomeWarning& warning = window->Warning();
  ASSERT_TRUE(RunUntil([&] { return warning.Shown(); }, 10000));
  // A busy machine may see a later count than the first.
  const std::regex countdown("This session ends in [1-5] s\\. Touch the screen or press a key to continue\\.");
  EXPECT_TRUE(std::regex_match(warning.Text().raw(), countdown)) << warning.Text();
  AtkObject* alert = warning.Widget().get_accessible()->gobj();
  EXPECT_EQ(atk_object_get_role(alert), ATK_ROLE_ALERT);
  EXPECT_TRUE(std::regex_match(atk_object_get_name(alert), countdown)) << atk_object_get_name(alert);
  EXPECT_EQ(warning.Widget().get_allocated_width(), window->get_child()->get_allocated_width()) << "covers the window";

  window->PendingUrl.clear();
  PressShift();
  ASSERT_TRUE(RunUntil([&] { return !warning.Shown(); }, 5000)) << "the key did not end the warning";
  EXPECT_TRUE(window->PendingUrl.empty()) << "the kiosk went home in spite of the visitor";
  // The count starts again from the key: the warning comes back, not the home page at once.
  ASSERT_TRUE(RunUntil([&] { return warning.Shown(); }, 10000));
  EXPECT_TRUE(window->PendingUrl.empty());
}

}  // namespace
}  // namespace orbeta
