// Pages that fail: a web process killed under the kiosk, and a site that does not answer.
#include <gtest/gtest.h>
#include <gtkmm.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "browser/main_window_fixture.h"
#include "language/dictionary.h"
#include "language/text_ids.h"
#include "platform/codepage.h"

namespace orbeta {
namespace {

using test::RefusingPort;

// The web processes of this program that run for a second at least: one killed while WebKit
// still starts it would end the program itself.
std::vector<pid_t> SettledWebProcesses() {
  std::vector<pid_t> found;
  double uptime = 0;
  std::ifstream("/proc/uptime") >> uptime;
  const long ticks = sysconf(_SC_CLK_TCK);
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream file(entry.path() / "stat");
    std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto open = stat.find('('), close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    if (stat.substr(open + 1, close - open - 1) != "WebKitWebProces") continue;
    std::istringstream fields(stat.substr(close + 2));
    std::vector<std::string> field((std::istream_iterator<std::string>(fields)), std::istream_iterator<std::string>());
    if (field.size() < 20 || std::stol(field[1]) != getpid()) continue;
    const double age = uptime - std::stod(field[19]) / static_cast<double>(ticks);
    if (age >= 1.0) found.push_back(std::stoi(name));
  }
  return found;
}

bool KillWebProcesses() {
  std::vector<pid_t> processes;
  if (!RunUntil([&] { return !(processes = SettledWebProcesses()).empty(); })) return false;
  for (pid_t pid : processes) ::kill(pid, SIGKILL);
  return true;
}

// Tooltips (a pointer resting on a link shows one) are popups, not top-level windows.
std::vector<std::string> VisibleToplevels() {
  std::vector<std::string> titles;
  for (Gtk::Window* window : Gtk::Window::list_toplevels())
    if (window->get_visible() && window->get_window_type() == Gtk::WINDOW_TOPLEVEL)
      titles.push_back(window->get_title());
  return titles;
}

class PageRecoveryTest : public MainWindowTest {
 protected:
  // `from` → `to` replaces lines of the fixture's settings.
  std::unique_ptr<TMainForm> OpenWith(const std::vector<std::pair<std::string, std::string>>& changes) {
    for (const auto& [from, to] : changes) settings_.replace(settings_.find(from), from.size(), to);
    return Open();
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

  static bool Shows(browser::WebEngine& engine, const std::string& address, const std::string& title) {
    return engine.Location() == address && !engine.IsLoading() && engine.Title() == title;
  }

  int HomeRequests() const {
    const auto requests = server_.Requests();
    return static_cast<int>(std::count(requests.begin(), requests.end(), "/home.html"));
  }

  // Kills the web processes and waits for the home page to come back from the site.
  ::testing::AssertionResult CrashAndWaitForHome(TMainForm& window) {
    const int before = HomeRequests();
    const auto killed = std::chrono::steady_clock::now();
    if (!KillWebProcesses()) return ::testing::AssertionFailure() << "no web process";
    if (!RunUntil([&] { return HomeRequests() > before && Shows(window.Browser(), server_.Url("home.html"), "Home"); },
                  5000))
      return ::testing::AssertionFailure() << "no home page within 5 s; on screen: " << window.Browser().Location();
    const auto took = std::chrono::steady_clock::now() - killed;
    return ::testing::AssertionSuccess() << std::chrono::duration_cast<std::chrono::milliseconds>(took).count()
                                         << " ms";
  }
};

TEST_F(PageRecoveryTest, AKilledWebProcessBringsBackTheHomePageLockedWithoutThePopups) {
  auto window = Open();
  ASSERT_TRUE(RunUntil([&] { return Shows(window->Browser(), server_.Url("home.html"), "Home"); }));
  window->PendingUrl = server_.Url("page.html");
  window->NavigateTo();
  ASSERT_TRUE(RunUntil([&] { return Shows(window->Browser(), server_.Url("page.html"), "Page"); }));
  Run(window->Browser(), "window.open('" + server_.Url("page.html") + "', 'w'); 1");
  ASSERT_TRUE(RunUntil([&] { return window->Popups().size() == 1 && window->Popups()[0]->get_visible(); }));
  const std::vector<std::string> toplevels = VisibleToplevels();

  EXPECT_TRUE(CrashAndWaitForHome(*window));
  EXPECT_TRUE(window->Popups().empty());
  EXPECT_FALSE(IsUnlocked());
  EXPECT_TRUE(window->Browser().Locked());
  EXPECT_TRUE(window->get_visible());
  EXPECT_EQ(VisibleToplevels(), toplevels) << "no window came or went";
  EXPECT_FALSE(window->Browser().CanGoBack()) << "a fresh visitor session";
}

// Three restarts a minute; the fourth crash shows the out of order page, still locked.
TEST_F(PageRecoveryTest, PagesThatKeepCrashingLeaveTheKioskOutOfOrder) {
  auto window = Open();
  ASSERT_TRUE(RunUntil([&] { return Shows(window->Browser(), server_.Url("home.html"), "Home"); }));
  for (int crash = 1; crash <= 3; ++crash) ASSERT_TRUE(CrashAndWaitForHome(*window)) << "crash " << crash;
  ASSERT_TRUE(KillWebProcesses());
  const std::string outOfOrder = Dictionary().GetText(text::kOutOfOrder);
  EXPECT_TRUE(RunUntil([&] { return Shows(window->Browser(), server_.Url("home.html"), outOfOrder); }, 5000))
      << window->Browser().Title();
  EXPECT_FALSE(IsUnlocked());
}

// A site that does not answer, the home page at start or a page opened later: the kiosk's page
// names the address and links home, and the page comes by itself once its site answers.
TEST_F(PageRecoveryTest, AnUnreachablePageShowsOursAndComesByItselfOnceItsSiteAnswers) {
  const std::string settings = settings_;
  for (const bool atStart : {true, false}) {
    SCOPED_TRACE(atStart ? "the home page at start" : "a page opened later");
    std::optional<RefusingPort> down(std::in_place);
    const int port = down->Port();
    const std::string address = down->Url("site.html");
    const std::string home = atStart ? address : server_.Url("home.html");
    settings_ = settings;
    auto window = OpenWith(
        {{"Site Control OFF=0", "Site Control OFF=1"}, {"Blank=" + server_.Url("home.html"), "Blank=" + home}});
    const std::string cannotReach = Dictionary().GetText(text::kPageCannotBeReached);  // the window loads the texts
    ASSERT_FALSE(cannotReach.empty());
    if (!atStart) {
      ASSERT_TRUE(RunUntil([&] { return Shows(window->Browser(), home, "Home"); }));
      window->PendingUrl = address;
      window->NavigateTo();
    }
    ASSERT_TRUE(RunUntil([&] { return Shows(window->Browser(), address, cannotReach); })) << window->Browser().Title();
    const std::string text = Utf8ToCp1252(Run(window->Browser(), "document.body.innerText"));
    EXPECT_NE(text.find(address), std::string::npos) << text;
    EXPECT_EQ(Run(window->Browser(), "document.getElementById('home').href"), home);
    EXPECT_TRUE(window->Browser().Locked());

    down.reset();
    test::HttpTestServer back(port);
    back.Serve("/site.html", HttpAnswer::Body("<html><title>Back</title><body>back</body></html>"));
    EXPECT_TRUE(RunUntil([&] { return Shows(window->Browser(), address, "Back"); }, 30000))
        << window->Browser().Title();
  }
}

}  // namespace
}  // namespace orbeta
