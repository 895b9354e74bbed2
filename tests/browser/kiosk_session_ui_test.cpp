// orbeta-session over the real kiosk on the demo configuration: a kiosk that dies comes back,
// and the kiosk's clean close ends the session. The restart is told to the journal (a stand-in for
// its socket).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/fake_journal.h"
#include "support/kiosk_process.h"
#include "support/test_support.h"

namespace orbeta {
namespace {

using namespace std::chrono_literals;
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

// The first child process of `parent`, or nothing.
std::optional<pid_t> FirstChild(pid_t parent) {
  // The kernel's children file for the process's main thread lists child pids separated by spaces;
  // the first number parsed is returned, and text that does not start with a number gives nothing.
  const std::string path = "/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children";
  std::istringstream words(ReadIfAny(path));
  pid_t child = 0;
  if (words >> child) return child;
  return std::nullopt;
}

// Members are built in declaration order: kiosk_ reads dir_, and server_ reads both, so dir_ must
// stay first; the environment variables hold for each test and are undone in reverse order.
class KioskSession : public ::testing::Test {
 protected:
  std::string Err() const { return ReadIfAny(dir_.File("session.err")); }

  TempDir dir_;
  std::string kiosk_ = dir_.File("kiosk");
  DemoServer server_{dir_, kiosk_};
  ScopedEnv windir_{"WINDIR", kiosk_};
  ScopedEnv registry_{"ORBETA_REGISTRY", kiosk_ + "/registry"};
  ScopedEnv socket_{"ORBETA_SOCKET", dir_.File("kiosk.socket")};
  ScopedEnv screenshot_{"ORBETA_SCREENSHOT", std::nullopt};
  ScopedEnv journalSocket_{"ORBETA_JOURNAL_SOCKET", dir_.File("journal.socket")};
  // The fake journal listens on the same path that ORBETA_JOURNAL_SOCKET names, so whatever the
  // session reports to its journal lands here for Has() to find.
  test::FakeJournal journal_{dir_.File("journal.socket")};
};

TEST_F(KioskSession, BringsAKilledKioskBackWithinFiveSecondsAndEndsWithItsCleanClose) {
  // The session's error output goes to session.err, which Err() reads into every failure message.
  Child session({Bin("orbeta-session")}, dir_.File("session.out"), dir_.File("session.err"));
  // A failing check leaves no kiosk behind: the session is killed, its kiosk first.
  struct KioskReaper {
    Child& session;
    // The reaper's destructor runs on any exit from the test body, an ASSERT's early return
    // included; a pid of zero or less means there is nothing to kill.
    ~KioskReaper() {
      if (session.Pid() <= 0) return;
      if (const auto kiosk = FirstChild(session.Pid())) ::kill(*kiosk, SIGKILL);
    }
  } reaper{session};
  std::optional<pid_t> first;
  // The predicate stores the pid in `first` as it polls, so `first` holds the kiosk once the wait
  // succeeds.
  ASSERT_TRUE(WaitUntil([&] { return (first = FirstChild(session.Pid())).has_value(); })) << Err();
  const std::optional<KioskWindow> before = FindKioskWindow(*first, dir_);
  ASSERT_TRUE(before) << Err();
  ASSERT_TRUE(server_.WaitForLine("home GET /end.png 200")) << server_.Log() << Err();
  // The cover goes once the kiosk shows.
  EXPECT_TRUE(WaitUntil([&] { return VisibleWindowsOf(session.Pid(), dir_).empty(); }, 10s));

  // SIGKILL gives the kiosk no chance to close cleanly, and the journal is later expected to name
  // signal 9.
  ASSERT_EQ(::kill(*first, SIGKILL), 0);
  const auto killed = Clock::now();
  std::optional<pid_t> second;
  // A child only counts once its pid differs from the killed one, so the dead kiosk cannot pass
  // for the new kiosk.
  ASSERT_TRUE(WaitUntil([&] {
    second = FirstChild(session.Pid());
    return second && *second != *first;
  })) << Err();
  const std::optional<KioskWindow> after = FindKioskWindow(*second, dir_);
  ASSERT_TRUE(after) << Err();
  // The time is measured up to the moment the new window is found, so a window that is found
  // after, say, 4800 ms still passes, while one found after 5100 ms fails.
  const auto back = Clock::now() - killed;
  EXPECT_LT(back, 5s) << std::chrono::duration_cast<std::chrono::milliseconds>(back).count() << " ms";
  EXPECT_EQ(after->geometry, before->geometry);
  EXPECT_TRUE(journal_.Has("ORBETA_EVENT", "kiosk-restarted")) << "the restart is not in the journal";
  EXPECT_TRUE(journal_.Has("ORBETA_SIGNAL", "9"));
  EXPECT_TRUE(WaitUntil([&] { return VisibleWindowsOf(session.Pid(), dir_).empty(); }, 10s))
      << "the session's cover stayed";
  EXPECT_TRUE(session.Running()) << Err();

  // A clean close asked for from outside must end the session rather than trigger another restart.
  const auto send = RunToEnd({Bin("orbeta-send"), "closemain"}, dir_);
  EXPECT_EQ(send.exitCode, 0) << send.err;
  const std::optional<int> status = session.WaitExit(30s);
  ASSERT_TRUE(status) << "the session did not end: " << Err();
  // A session killed by a signal fails the WIFEXITED check even if its status would otherwise read
  // zero.
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << Err();
}

}  // namespace
}  // namespace orbeta
