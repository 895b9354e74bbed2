// Pages' new windows: pop-up windows inside the main window, with their own filter.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include "app/window_messages.h"
#include "browser/main_window_fixture.h"
#include "browser/popup_window.h"
#include "navigation/visit_log.h"

// Xlib last: its macros clash with the names above.
#include <gdk/gdkx.h>
#include <X11/extensions/XTest.h>

namespace orbeta {
namespace {

// Adds three pages to the fixture's server and helpers to open the window, run scripts and find a
// lone pop-up; every test starts from the home page.
class PopupWindowTest : public MainWindowTest {
 protected:
  // The pages are served before any test opens the window, so the first script that opens one
  // finds it there.
  PopupWindowTest() {
    server_.Serve("/small.html", HttpAnswer::Body("<html><title>Small</title><body>small</body></html>"));
    // further() opens /page.html in a window named 'other'; run from a pop-up, it shows where a
    // pop-up's own new windows go.
    server_.Serve(
        "/opener.html",
        HttpAnswer::Body("<html><title>Opener</title><body><script>"
                         "function further() { window.open('/page.html', 'other'); }</script>small</body></html>"));
    // The cookie is set only when none is there and lasts an hour, so after a return home it is
    // still present unless the session was cleared.
    server_.Serve("/cookie.html", HttpAnswer::Body("<html><title>Cookie</title><body><script>"
                                                   "if (!document.cookie) document.cookie = 'visitor=1; max-age=3600';"
                                                   "</script></body></html>"));
  }

  // `from` → `to` replaces one line of the fixture's settings.
  std::unique_ptr<TMainForm> OpenAtHome(const std::string& from = "", const std::string& to = "") {
    // Only the first occurrence of `from` is replaced; with the default empty `from`, the settings
    // stay as the fixture wrote them.
    if (!from.empty()) settings_.replace(settings_.find(from), from.size(), to);
    auto window = Open();
    // An EXPECT records the failure and still returns the window, so the test body goes on with
    // whatever page is shown.
    EXPECT_TRUE(RunUntil([&] { return window->Browser().Location() == server_.Url("home.html"); }));
    return window;
  }

  // Spins the main loop until the script's callback fires and returns its text; if the callback
  // never comes before RunUntil gives up, the result is the empty string.
  static std::string Run(browser::WebEngine& engine, const std::string& script) {
    std::string result;
    bool done = false;
    engine.RunScript(script, [&](const std::string& text, bool) {
      result = text;
      done = true;
    });
    RunUntil([&] { return done; });
    return result;
  }

  // Null unless there is exactly one pop-up, so conditions built on it wait for exactly one
  // window.
  static TFIEPopup* OnlyPopup(TMainForm& window) { return window.Popups().size() == 1 ? window.Popups()[0] : nullptr; }
};

TEST_F(PopupWindowTest, OpensInsideTheKioskWithThePagesSizeAndTitle) {
  auto window = OpenAtHome();
  // The trailing 1 makes the script's last value a number instead of the opened window object.
  Run(window->Browser(), "window.open('" + server_.Url("small.html") + "', 'w', 'width=400,height=300'); 1");
  ASSERT_TRUE(RunUntil([&] { return OnlyPopup(*window) && OnlyPopup(*window)->get_visible(); }));
  TFIEPopup& popup = *OnlyPopup(*window);
  EXPECT_EQ(popup.get_parent()->get_toplevel(), window.get()) << "a child of the main window";
  ASSERT_TRUE(RunUntil([&] { return popup.Caption() == "Orbeta - Small"; }));
  int width = 0, height = 0;
  popup.get_size_request(width, height);
  // The expected request is the page's 400 across plus 10 and its 300 down plus 35.
  EXPECT_EQ(width, 410);
  EXPECT_EQ(height, 335);
  // The new pop-up becomes the browser the visitor works in.
  EXPECT_EQ(&window->ActiveBrowser(), &popup.TWB());
  // Any other top-level GTK window must stay hidden; tooltips and other popups are not of this
  // type and are skipped.
  for (Gtk::Window* other : Gtk::Window::list_toplevels())
    if (other != window.get() && other->get_window_type() == Gtk::WINDOW_TOPLEVEL) {
      EXPECT_FALSE(other->get_visible()) << "no window of its own on the desktop";
    }
}

// A pop-up opens over the main browser's top left corner, and its title bar drags it.
TEST_F(PopupWindowTest, OpensOverTheBrowserAndMovesByItsTitleBar) {
  auto window = OpenAtHome();
  Run(window->Browser(), "window.open('" + server_.Url("small.html") + "', 'w'); 1");
  ASSERT_TRUE(RunUntil([&] { return OnlyPopup(*window) && OnlyPopup(*window)->get_visible(); }));
  TFIEPopup& popup = *OnlyPopup(*window);
  // Waiting for a real height ensures the pop-up is laid out before its coordinates are read.
  ASSERT_TRUE(RunUntil([&] { return popup.get_allocated_height() > 100; }));
  int browserX = 0, browserY = 0, popupX = 0, popupY = 0;
  window->Browser().Widget().translate_coordinates(*window, 0, 0, browserX, browserY);
  popup.translate_coordinates(*window, 0, 0, popupX, popupY);
  EXPECT_EQ(popupX, browserX);
  EXPECT_EQ(popupY, browserY);

  int rootX = 0, rootY = 0;
  window->get_window()->get_origin(rootX, rootY);
  Display* display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
  // 12 pixels down lands on the caption, and 100 across keeps the pointer clear of the left edge.
  const int startX = rootX + popupX + 100, startY = rootY + popupY + 12;  // on the caption
  XTestFakeMotionEvent(display, -1, startX, startY, CurrentTime);
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  // Four steps of 15 by 10 pixels make 60 by 40 in all; the loop runs 50 ms between steps so the
  // drag handler sees each motion.
  for (int step = 1; step <= 4; ++step) {
    XFlush(display);
    // A condition that never holds just runs the main loop for the given 50 ms.
    RunUntil([] { return false; }, 50);
    XTestFakeMotionEvent(display, -1, startX + 15 * step, startY + 10 * step, CurrentTime);
  }
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XFlush(display);
  EXPECT_TRUE(RunUntil([&] {
    // The pop-up's place is kept as margins, so a drag of 60 by 40 shows up as those offsets from
    // the browser's corner.
    return popup.get_margin_start() == browserX + 60 && popup.get_margin_top() == browserY + 40;
  })) << popup.get_margin_start()
      << "," << popup.get_margin_top();
}

TEST_F(PopupWindowTest, ClosesOnItsPagesCloseAndOnGoingHome) {
  auto window = OpenAtHome();
  // Distinct names w0, w1 and w2 make three windows; one name would reuse the same window.
  for (int i = 0; i < 3; ++i)
    Run(window->Browser(), "window.open('" + server_.Url("small.html") + "', 'w" + std::to_string(i) + "'); 1");
  ASSERT_TRUE(RunUntil([&] { return window->Popups().size() == 3; }));
  // A page asks to close its window once it is there; before, the close would meet the load.
  ASSERT_TRUE(RunUntil([&] { return window->Popups()[1]->TWB().Title() == "Small"; }));
  // The middle pop-up closes itself, leaving two.
  Run(window->Popups()[1]->TWB(), "window.close(); 1");
  ASSERT_TRUE(RunUntil([&] { return window->Popups().size() == 2; }));
  // Going home closes every remaining pop-up and hands input back to the main browser.
  window->Post(WM_GOHOME);
  ASSERT_TRUE(RunUntil([&] { return window->Popups().empty(); }));
  EXPECT_EQ(&window->ActiveBrowser(), &window->Browser());
}

TEST_F(PopupWindowTest, FurtherWindowsOfAPopupOpenInTheMainBrowser) {
  auto window = OpenAtHome();
  Run(window->Browser(), "window.open('" + server_.Url("opener.html") + "', 'w'); 1");
  ASSERT_TRUE(RunUntil([&] { return OnlyPopup(*window) && OnlyPopup(*window)->TWB().Title() == "Opener"; }));
  // further() runs from a timer in the pop-up's page, not from the injected script.
  Run(OnlyPopup(*window)->TWB(), "setTimeout(further, 0); 1");
  // The pop-up's new window loads in the main browser, and the pop-up itself goes away.
  ASSERT_TRUE(RunUntil([&] { return window->Browser().Location() == server_.Url("page.html"); }));
  EXPECT_TRUE(RunUntil([&] { return window->Popups().empty(); }));
}

// The pointer over a link and off it again leaves an empty status text: page buttons that
// open a window keep working.
TEST_F(PopupWindowTest, WindowsStillOpenAfterTheVisitorHoveredALink) {
  auto window = OpenAtHome();
  // Stands for the pointer resting on a link and then leaving it.
  window->Browser().StatusTextChange(server_.Url("page.html"));
  window->Browser().StatusTextChange("");
  Run(window->Browser(), "window.open('" + server_.Url("small.html") + "', 'w'); 1");
  EXPECT_TRUE(RunUntil([&] { return OnlyPopup(*window) && OnlyPopup(*window)->get_visible(); }));
}

// The address bar shows the address of the browser the visitor works in once a page is done.
TEST_F(PopupWindowTest, TheAddressBarShowsTheActivePopupsAddress) {
  auto window = OpenAtHome();
  Run(window->Browser(), "window.open('" + server_.Url("small.html") + "', 'w'); 1");
  ASSERT_TRUE(RunUntil(
      [&] { return OnlyPopup(*window) && OnlyPopup(*window)->TWB().Location() == server_.Url("small.html"); }));
  // Activation and the end of the load are triggered directly rather than waited for.
  window->PopupActivated(*OnlyPopup(*window));
  window->Browser().DocumentComplete();
  EXPECT_EQ(window->AddressText(), server_.Url("small.html"));
}

TEST_F(PopupWindowTest, RefusedOrUnaskedWindowsLeaveNothingBehind) {
  auto window = OpenAtHome();
  // The pop-up's own filter refuses its first page: the hidden window is destroyed.
  Run(window->Browser(), "window.open('http://games.example/', 'w'); 1");
  ASSERT_TRUE(RunUntil([&] { return window->StatusIcon() == nsRefused; }));
  EXPECT_TRUE(RunUntil([&] { return window->Popups().empty(); }));
  // Before any activity in the kiosk no window opens at all.
  window->LastUrl.clear();
  Run(window->Browser(), "window.open('" + server_.Url("small.html") + "', 'w'); 1");
  // There is nothing to wait for, so the loop runs a fixed 500 ms before checking that no window
  // came.
  RunUntil([] { return false; }, 500);
  EXPECT_TRUE(window->Popups().empty());
}

TEST_F(PopupWindowTest, ScreenSaverInAPopupGoesHomeAndCountsAVisit) {
  // Return Home=1 lets the screen saver send the kiosk home.
  auto window = OpenAtHome("Return Home=0", "Return Home=1");
  Run(window->Browser(), "window.open('" + server_.Url("small.html") + "', 'w'); 1");
  ASSERT_TRUE(RunUntil([&] { return OnlyPopup(*window) && OnlyPopup(*window)->get_visible(); }));
  // visitCount counts visitor sessions; each accepted saver request ends one.
  const int visits = visitCount;
  // While locked, the request is accepted, counts one visit and closes the pop-up.
  EXPECT_TRUE(OnlyPopup(*window)->ScreenSaverRequest());
  EXPECT_EQ(visitCount, visits + 1);
  EXPECT_TRUE(RunUntil([&] { return window->Popups().empty(); }));
  // The fresh session starts in a new web process: the home page comes before any script.
  ASSERT_TRUE(RunUntil(
      [&] { return window->Browser().Location() == server_.Url("home.html") && !window->Browser().IsLoading(); }));
  // Unlocked, the request is refused and the count stays where it was.
  AdminMode = true;  // unlocked: the saver may start
  Run(window->Browser(), "window.open('" + server_.Url("small.html") + "', 'w'); 1");
  ASSERT_TRUE(RunUntil([&] { return OnlyPopup(*window) != nullptr; }));
  EXPECT_FALSE(OnlyPopup(*window)->ScreenSaverRequest());
  EXPECT_EQ(visitCount, visits + 1);
}

TEST_F(PopupWindowTest, ReturnForInactivityStartsAFreshSession) {
  for (const bool clear : {true, false}) {
    SCOPED_TRACE(clear ? "Clear Session=1" : "Clear Session=0");
    // With Clear Session=1 the line is replaced by itself, and the settings stay as they were;
    // otherwise Clear Session=0 is added after it.
    auto window = OpenAtHome("New Window=1", clear ? "New Window=1" : "New Window=1\r\nClear Session=0");
    window->PendingUrl = server_.Url("cookie.html");
    window->NavigateTo();
    ASSERT_TRUE(RunUntil([&] { return Run(window->Browser(), "document.cookie") == "visitor=1"; }));
    // The return for inactivity is sent only once the engine reports that history can be
    // forgotten.
    ASSERT_TRUE(RunUntil([] { return browser::WebEngine::CanForgetHistory(); }));
    window->ReturnHomeForInactivity();
    ASSERT_TRUE(RunUntil(
        [&] { return window->Browser().Location() == server_.Url("home.html") && !window->Browser().IsLoading(); }));
    // A cleared session drops both the cookie and the back history; a kept one keeps both, and the
    // back button follows.
    EXPECT_EQ(Run(window->Browser(), "document.cookie"), clear ? "" : "visitor=1");
    EXPECT_EQ(window->Browser().CanGoBack(), !clear) << "the history goes with the session";
    EXPECT_EQ(window->BackEnabled(), !clear);
  }
}

}  // namespace
}  // namespace orbeta
