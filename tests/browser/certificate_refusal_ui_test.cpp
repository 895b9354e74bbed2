// Pages whose TLS certificate is not trusted, on the locked kiosk: the visitor clicks a link to
// one (real X input) and gets the kiosk's refusal instead, in the main window or in a pop-up.
// The site list admits the page's host, so the refusal is the certificate's alone; the server
// sees at most a TLS handshake, never a request, and the kiosk stays locked.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../lib/dwlgina3/dwlgina3.h"
#include "app/admin_password.h"
#include "browser/main_window_fixture.h"
#include "browser/popup_window.h"
#include "language/dictionary.h"
#include "language/text_ids.h"
#include "navigation/certificate_problems.h"
#include "platform/virtual_keys.h"
#include "support/log_capture.h"
#include "support/tls_test_server.h"

// Xlib last: its macros clash with the names above.
#include <gdk/gdkx.h>
#include <X11/extensions/XTest.h>

namespace orbeta {
namespace {

using test::TestCertificate;
using test::TlsTestServer;

class CertificateRefusalTest : public MainWindowTest {
 protected:
  CertificateRefusalTest() {
    settings_.replace(settings_.find("New Window=1"), 12, "New Window=0");  // locked, desktop lock engaged
    // Each server's host is a site of the list, as the fixture's own server is.
    std::string rows = test::ReadFile(dir_.File("sites.edn"));
    rows.replace(0, rows.find("\r\n"), "9,6");
    int row = 3;
    for (const TlsTestServer* server : {&selfSigned_, &expired_, &otherHost_}) {
      const std::string n = std::to_string(row++);
      rows += "1," + n + ",Intranet " + n + "\r\n2," + n + ",>\r\n4," + n +
              ",127.0.0.1:" + std::to_string(server->Port()) + "\r\n5," + n + "," + server->Url("") + "\r\n7," + n +
              ",CUL\r\n";
    }
    WriteFile(dir_.File("sites.edn"), rows);
  }

  // The page `name` of the fixture's server: one link that fills it, to `address`.
  std::string LinkPage(const std::string& name, const std::string& address, bool newWindow) {
    server_.Serve("/" + name, HttpAnswer::Body("<html><title>Link</title><body style='margin:0'><a href='" + address +
                                               "'" + (newWindow ? " target='_blank'" : "") +
                                               " style='display:block;height:100vh'>on</a></body></html>"));
    return server_.Url(name);
  }

  // The kiosk, once its home page is there.
  std::unique_ptr<TMainForm> OpenAtHome() {
    auto window = Open();
    EXPECT_TRUE(RunUntil([&] { return window->Browser().Location() == server_.Url("home.html"); }));
    return window;
  }

  // Opens `address` in the main browser and waits until its page is there.
  static void OpenPage(TMainForm& window, const std::string& address) {
    window.PendingUrl = address;
    window.NavigateTo();
    ASSERT_TRUE(RunUntil([&] { return window.Browser().Location() == address && !window.Browser().IsLoading(); }));
  }

  // A real click in the middle of the main browser.
  static void ClickBrowser(TMainForm& window) {
    Gtk::Widget& browser = window.Browser().Widget();
    int x = 0, y = 0, rootX = 0, rootY = 0;
    browser.translate_coordinates(window, browser.get_allocated_width() / 2, browser.get_allocated_height() / 2, x, y);
    window.get_window()->get_origin(rootX, rootY);
    Display* display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
    XTestFakeMotionEvent(display, -1, rootX + x, rootY + y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
  }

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

  static bool ShowsRefusal(browser::WebEngine& engine, const std::string& address) {
    return engine.Location() == address && !engine.IsLoading() &&
           engine.Title() == Dictionary().GetText(text::kPageNotShown);
  }

  // The refusal page names the address and the reason, and leads nowhere but home.
  void ExpectRefusalPage(browser::WebEngine& engine, const std::string& address, CertificateProblem reason) {
    EXPECT_NE(Run(engine, "document.body.innerText").find(address), std::string::npos);
    const std::string reasons =
        Run(engine, "Array.from(document.querySelectorAll('#reasons li'), li => li.innerText).join('|')");
    EXPECT_NE(reasons.find(Dictionary().GetText(ProblemTextId(reason))), std::string::npos) << reasons;
    EXPECT_EQ(Run(engine, "Array.from(document.links, a => a.href).join(' ')"), server_.Url("home.html"));
    EXPECT_EQ(Run(engine, "String(document.forms.length + document.scripts.length)"), "0");
  }

  // The status bar, the log and the visit log tell the refusal of `address`.
  void ExpectRefusalTold(TMainForm& window, const TlsTestServer& server, const std::string& address,
                         const test::LogCapture& log) {
    EXPECT_EQ(window.StatusIcon(), nsRefused);
    EXPECT_EQ(window.StatusText(),
              "The site 127.0.0.1:" + std::to_string(server.Port()) + " is refused: its certificate is not trusted");
    const std::string logged = "refused " + address + ": its certificate is not trusted (";
    EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(),
                            [&](const std::string& line) { return line.starts_with(logged); }))
        << "no log line " << logged;
    EXPECT_NE(test::ReadFile(dir_.File("Orbeta.log")).find(" certificate refused: " + address + " ("),
              std::string::npos);
  }

  static void ExpectStillLocked(TMainForm& window) {
    EXPECT_FALSE(IsUnlocked());
    EXPECT_TRUE(window.FilterActive());
    EXPECT_TRUE(window.Browser().Locked());
    EXPECT_NE(wlIsKeyDisabled(vk::Tab, WL_ALT), 0) << "Alt+Tab is the desktop's again";
    EXPECT_TRUE(window.get_visible());
  }

  ScopedEnv state_{"ORBETA_STATE", dir_.path()};  // the visit log
  TlsTestServer selfSigned_{TestCertificate::kSelfSigned};
  TlsTestServer expired_{TestCertificate::kExpired};
  TlsTestServer otherHost_{TestCertificate::kOtherHost};
};

// Each certificate's own problem is among the reasons (GLib's TLS backend names every problem it
// finds, besides the unknown authority of them all). Reloading the refusal asks the server
// again, and is refused again.
TEST_F(CertificateRefusalTest, TheMainWindowShowsTheRefusalInsteadOfThePage) {
  const test::LogCapture log(G_LOG_LEVEL_MESSAGE);
  auto window = OpenAtHome();
  const struct {
    const char* name;
    const TlsTestServer& server;
    CertificateProblem reason;
  } rows[] = {{"self-signed", selfSigned_, CertificateProblem::kUnknownAuthority},
              {"expired", expired_, CertificateProblem::kExpired},
              {"issued for another host", otherHost_, CertificateProblem::kWrongHost}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string address = row.server.Url("secret.html");
    OpenPage(*window, LinkPage("link-" + std::to_string(row.server.Port()) + ".html", address, false));
    ClickBrowser(*window);
    ASSERT_TRUE(RunUntil([&] { return ShowsRefusal(window->Browser(), address); }));
    EXPECT_GE(row.server.Handshakes(), 1) << "the kiosk did ask the server";
    ExpectRefusalPage(window->Browser(), address, row.reason);
    ExpectRefusalTold(*window, row.server, address, log);

    const int handshakes = row.server.Handshakes();
    window->RefreshClick();
    ASSERT_TRUE(
        RunUntil([&] { return row.server.Handshakes() > handshakes && ShowsRefusal(window->Browser(), address); }));
    EXPECT_EQ(row.server.Requests(), std::vector<std::string>{});
    ExpectStillLocked(*window);
  }
}

TEST_F(CertificateRefusalTest, APopUpShowsTheRefusalInsteadOfThePage) {
  const test::LogCapture log(G_LOG_LEVEL_MESSAGE);
  auto window = OpenAtHome();
  const std::string link = LinkPage("popup-link.html", selfSigned_.Url("secret.html"), true);
  OpenPage(*window, link);
  ClickBrowser(*window);
  const auto popup = [&] { return window->Popups().size() == 1 ? window->Popups()[0] : nullptr; };
  ASSERT_TRUE(RunUntil([&] {
    return popup() && popup()->get_visible() && ShowsRefusal(popup()->TWB(), selfSigned_.Url("secret.html"));
  }));
  EXPECT_GE(selfSigned_.Handshakes(), 1) << "the kiosk did ask the server";
  ExpectRefusalPage(popup()->TWB(), selfSigned_.Url("secret.html"), CertificateProblem::kUnknownAuthority);
  ExpectRefusalTold(*window, selfSigned_, selfSigned_.Url("secret.html"), log);
  EXPECT_EQ(window->Browser().Location(), link) << "the main browser keeps its page";
  EXPECT_EQ(selfSigned_.Requests(), std::vector<std::string>{});
  ExpectStillLocked(*window);
}

}  // namespace
}  // namespace orbeta
