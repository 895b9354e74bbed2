// The real kiosk program when its pages' web process goes: killed from outside, or killed by
// the engine at the memory limit because a page keeps growing. The kiosk lives on, locked, with
// the window it started with and no other.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/kiosk_process.h"
#include "support/test_support.h"

namespace orbeta {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using test::Bin;
using test::Child;
using test::Clock;
using test::DemoServer;
using test::FindKioskWindow;
using test::KioskWindow;
using test::ReadIfAny;
using test::RunToEnd;
using test::ScopedEnv;
using test::TempDir;
using test::VisibleWindowsOf;
using test::WaitUntil;

// The web processes the kiosk started at least a second ago: one killed while the engine still
// starts it would take the kiosk down with it.
std::vector<pid_t> SettledWebProcesses(pid_t kiosk) {
  std::vector<pid_t> found;
  double uptime = 0;
  std::ifstream("/proc/uptime") >> uptime;
  std::istringstream children(
      ReadIfAny("/proc/" + std::to_string(kiosk) + "/task/" + std::to_string(kiosk) + "/children"));
  for (pid_t child = 0; children >> child;) {
    const std::string stat = ReadIfAny("/proc/" + std::to_string(child) + "/stat");
    const auto close = stat.rfind(')');
    if (stat.find("(WebKitWebProces)") == std::string::npos || close == std::string::npos) continue;
    std::istringstream fields(stat.substr(close + 2));
    std::vector<std::string> field((std::istream_iterator<std::string>(fields)), std::istream_iterator<std::string>());
    if (field.size() >= 20 && uptime - std::stod(field[19]) / sysconf(_SC_CLK_TCK) >= 1.0) found.push_back(child);
  }
  return found;
}

// The kiosk's visible windows but tooltips (a pointer resting on a link shows one).
std::vector<std::string> WindowsOf(pid_t pid, const TempDir& dir) {
  std::vector<std::string> windows;
  for (const std::string& window : VisibleWindowsOf(pid, dir)) {
    auto geometry = test::WindowGeometry(window, dir);
    if (geometry["WIDTH"] >= 200 && geometry["HEIGHT"] >= 100) windows.push_back(window);
  }
  return windows;
}

// A copy of the demo sites whose home page allocates more and more memory.
std::string RunawayDemoRoot(const TempDir& dir) {
  const std::string root = dir.File("demo");
  fs::copy(test::DemoRoot(), root, fs::copy_options::recursive);
  const std::string page = root + "/sites/home/index.html";
  std::string html = ReadIfAny(page);
  html.replace(html.rfind("</body>"), 7,
               "<script>var keep = []; setInterval(function () { keep.push(new Array(1e6).fill(keep.length)); }, "
               "100);</script></body>");
  std::ofstream(page, std::ios::binary) << html;
  return root;
}

class KioskRecoveryE2E : public ::testing::Test {
 protected:
  std::unique_ptr<Child> StartKiosk() {
    return std::make_unique<Child>(std::vector<std::string>{Bin("orbeta")}, dir_.File("kiosk.out"),
                                   dir_.File("kiosk.err"));
  }
  std::string Err() const { return ReadIfAny(dir_.File("kiosk.err")); }
  void CloseKiosk(Child& kiosk) {
    EXPECT_EQ(RunToEnd({Bin("orbeta-send"), "closemain"}, dir_).exitCode, 0);
    EXPECT_TRUE(kiosk.WaitExit(30s).has_value());
  }

  TempDir dir_;
  std::string kiosk_ = dir_.File("kiosk");
  ScopedEnv windir_{"WINDIR", kiosk_};
  ScopedEnv registry_{"ORBETA_REGISTRY", kiosk_ + "/registry"};
  ScopedEnv socket_{"ORBETA_SOCKET", dir_.File("kiosk.socket")};
  ScopedEnv screenshot_{"ORBETA_SCREENSHOT", std::nullopt};
};

TEST_F(KioskRecoveryE2E, AKilledWebProcessBringsTheHomePageBackWithinFiveSeconds) {
  DemoServer server(dir_, kiosk_);
  std::unique_ptr<Child> kiosk = StartKiosk();
  ASSERT_TRUE(server.WaitForLine("home GET /end.png 200")) << server.Log() << Err();
  const std::optional<KioskWindow> window = FindKioskWindow(kiosk->Pid(), dir_);
  ASSERT_TRUE(window);
  const std::vector<std::string> windows = WindowsOf(kiosk->Pid(), dir_);
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE("kill " + std::to_string(round));
    std::vector<pid_t> pages;
    ASSERT_TRUE(WaitUntil([&] { return !(pages = SettledWebProcesses(kiosk->Pid())).empty(); })) << Err();
    const int homes = server.Count("home GET /end.png 200");
    for (pid_t page : pages) ::kill(page, SIGKILL);
    const auto killed = Clock::now();
    EXPECT_TRUE(WaitUntil([&] { return server.Count("home GET /end.png 200") > homes; }, 5s)) << Err();
    EXPECT_LT(Clock::now() - killed, 5s);
    ASSERT_TRUE(kiosk->Running()) << Err();
    EXPECT_EQ(WindowsOf(kiosk->Pid(), dir_), windows) << "no window came or went\n" << Err();
    EXPECT_EQ(test::WindowGeometry(window->id, dir_), window->geometry);
  }
  EXPECT_NE(Err().find("it crashed"), std::string::npos) << Err();
  EXPECT_EQ(Err().find("unlocked"), std::string::npos) << Err();
  CloseKiosk(*kiosk);
}

// A home page that keeps growing is killed at the limit, comes back three times, and then the
// kiosk shows its out of order page, still running and locked.
TEST_F(KioskRecoveryE2E, ARunawayPageIsKilledAtTheMemoryLimitUntilTheKioskIsOutOfOrder) {
  ScopedEnv limit("ORBETA_WEB_MEMORY_MB", "300");
  DemoServer server(dir_, kiosk_, RunawayDemoRoot(dir_));
  std::unique_ptr<Child> kiosk = StartKiosk();
  const std::optional<KioskWindow> window = FindKioskWindow(kiosk->Pid(), dir_);
  ASSERT_TRUE(window) << Err();
  EXPECT_TRUE(WaitUntil([&] { return Err().find("out of order") != std::string::npos; }, 90s)) << Err();
  const std::string err = Err();
  std::size_t kills = 0;
  for (auto at = err.find("it took too much memory"); at != std::string::npos;
       at = err.find("it took too much memory", at + 1))
    ++kills;
  EXPECT_EQ(kills, 4u) << err;
  EXPECT_EQ(server.Count("home GET / 200"), 4) << server.Log();
  ASSERT_TRUE(kiosk->Running()) << err;
  EXPECT_EQ(test::WindowGeometry(window->id, dir_), window->geometry);
  EXPECT_EQ(err.find("unlocked"), std::string::npos) << err;
  CloseKiosk(*kiosk);
}

}  // namespace
}  // namespace orbeta
