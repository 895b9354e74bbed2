// The pages' zoom in the kiosk's main window on the test's X server: with the setting on, the
// tool bar's buttons, real Ctrl keys and Ctrl with the wheel zoom the main browser and its
// pop-ups alike, even while locked, until the visitor's session ends; with it off, nothing zooms.
#include <gtest/gtest.h>

#include <initializer_list>

#include "browser/main_window_fixture.h"
#include "browser/popup_window.h"

// Xlib defines macros that clash with gtkmm and GoogleTest names: it comes last.
#include <gdk/gdkx.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace orbeta {
namespace {

Display* XDisplay() { return gdk_x11_display_get_xdisplay(gdk_display_get_default()); }

// Presses the keys in order and releases them in reverse.
void Chord(std::initializer_list<KeySym> keys) {
  for (KeySym key : keys) XTestFakeKeyEvent(XDisplay(), XKeysymToKeycode(XDisplay(), key), True, CurrentTime);
  for (auto key = std::rbegin(keys); key != std::rend(keys); ++key)
    XTestFakeKeyEvent(XDisplay(), XKeysymToKeycode(XDisplay(), *key), False, CurrentTime);
  XFlush(XDisplay());
}

// One wheel step away from the visitor, with Ctrl held, over the middle of `widget`.
void CtrlWheelUp(Gtk::Widget& widget) {
  int x = 0, y = 0;
  widget.get_window()->get_origin(x, y);
  const Gtk::Allocation area = widget.get_allocation();
  XTestFakeMotionEvent(XDisplay(), -1, x + area.get_x() + area.get_width() / 2,
                       y + area.get_y() + area.get_height() / 2, CurrentTime);
  const KeyCode ctrl = XKeysymToKeycode(XDisplay(), XK_Control_L);
  XTestFakeKeyEvent(XDisplay(), ctrl, True, CurrentTime);
  XTestFakeButtonEvent(XDisplay(), 4, True, CurrentTime);
  XTestFakeButtonEvent(XDisplay(), 4, False, CurrentTime);
  XTestFakeKeyEvent(XDisplay(), ctrl, False, CurrentTime);
  XFlush(XDisplay());
}

class PageZoomTest : public MainWindowTest {
 protected:
  std::unique_ptr<TMainForm> OpenAtHome(bool zoomButtons, bool locked) {
    settings_.insert(settings_.find("[Navigator Params]\r\n") + 20, zoomButtons ? "Zoom Buttons=1\r\n" : "");
    if (locked) settings_.replace(settings_.find("New Window=1"), 12, "New Window=0");
    auto window = Open();
    EXPECT_TRUE(RunUntil([&] { return window->Browser().Location() == server_.Url("home.html"); }));
    window->present();
    EXPECT_TRUE(RunUntil([&] { return window->has_toplevel_focus(); }));
    return window;
  }
  // The tool button's own button, as a click reaches it.
  static void Click(Gtk::ToolButton& button) { dynamic_cast<Gtk::Button&>(*button.get_child()).clicked(); }
  static bool ZoomIs(browser::WebEngine& engine, double level) { return std::abs(engine.Zoom() - level) < 0.001; }
};

TEST_F(PageZoomTest, ButtonsKeysAndWheelZoomEveryBrowserUntilTheSessionEnds) {
  auto window = OpenAtHome(true, true);
  ASSERT_TRUE(window->FilterActive()) << "locked: the input filter takes Ctrl keys";
  Gtk::ToolButton& larger = window->Tools().ZoomInButton();
  ASSERT_TRUE(larger.get_visible());
  // A tool button's hint and name are its own button's.
  EXPECT_EQ(larger.get_child()->get_tooltip_text(), "Larger text");
  EXPECT_EQ(window->Tools().ZoomOutButton().get_child()->get_tooltip_text(), "Smaller text");
  EXPECT_STREQ(atk_object_get_name(larger.get_child()->get_accessible()->gobj()), "Larger text");

  Click(larger);
  EXPECT_TRUE(ZoomIs(window->Browser(), 1.1));
  Click(window->Tools().ZoomOutButton());
  Click(window->Tools().ZoomOutButton());
  EXPECT_TRUE(ZoomIs(window->Browser(), 0.9));

  struct Step {
    std::initializer_list<KeySym> keys;
    double expected;
  };
  for (const Step& step : {Step{{XK_Control_L, XK_KP_Add}, 1.0},
                           {{XK_Control_L, XK_equal}, 1.1},
                           {{XK_Control_L, XK_minus}, 1.0},
                           {{XK_Control_L, XK_KP_Add}, 1.1},
                           {{XK_Control_L, XK_0}, 1.0}}) {
    Chord(step.keys);
    EXPECT_TRUE(RunUntil([&] { return ZoomIs(window->Browser(), step.expected); }, 5000))
        << "expected " << step.expected << ", zoom " << window->Browser().Zoom();
  }
  CtrlWheelUp(window->Browser().Widget());
  ASSERT_TRUE(RunUntil([&] { return window->Browser().Zoom() > 1.05; }, 5000)) << window->Browser().Zoom();
  const double zoomed = window->Browser().Zoom();

  // The pop-up part runs unlocked, as the pop-up tests do.
  AdminMode = true;
  window->ApplyLockState();
  bool ran = false;
  window->Browser().RunScript("window.open('" + server_.Url("page.html") + "', 'w', 'width=400,height=300'); 1",
                              [&](const std::string&, bool) { ran = true; });
  ASSERT_TRUE(RunUntil([&] { return ran; }));
  ASSERT_TRUE(RunUntil([&] { return window->Popups().size() == 1 && window->Popups()[0]->get_visible(); }));
  browser::WebEngine& popup = window->Popups()[0]->TWB();
  EXPECT_TRUE(ZoomIs(popup, zoomed)) << "a pop-up opens at the visitor's zoom";
  Click(larger);
  EXPECT_GT(popup.Zoom(), zoomed + 0.05) << "and follows it";

  window->ReturnHomeForInactivity();
  ASSERT_TRUE(RunUntil([&] { return window->Popups().empty() && ZoomIs(window->Browser(), 1.0); }))
      << window->Browser().Zoom();
  EXPECT_DOUBLE_EQ(window->ZoomLevel(), 1.0);
}

// Off, the buttons are hidden and neither the keys nor the wheel zoom. A letter typed last
// into the address bar shows that every event before it has been handled.
TEST_F(PageZoomTest, OffNothingZooms) {
  auto window = OpenAtHome(false, false);
  EXPECT_FALSE(window->Tools().ZoomInButton().get_visible());
  EXPECT_FALSE(window->Tools().ZoomOutButton().get_visible());
  CtrlWheelUp(window->Browser().Widget());
  Gtk::Entry& entry = *window->AddressBar().get_entry();
  entry.grab_focus();
  entry.set_text("");
  for (KeySym key : {XK_KP_Add, XK_equal, XK_minus, XK_0}) Chord({XK_Control_L, key});
  CtrlWheelUp(window->Browser().Widget());
  entry.grab_focus();
  Chord({XK_z});
  ASSERT_TRUE(RunUntil([&] { return entry.get_text() == "z"; }, 5000)) << entry.get_text();
  EXPECT_TRUE(ZoomIs(window->Browser(), 1.0)) << window->Browser().Zoom();
}

}  // namespace
}  // namespace orbeta
