// The "Orbeta kiosk (Wayland)" session as its .desktop file starts it: cage, on its headless
// back end with the pixman renderer, runs orbeta-session with the kiosk on Xwayland. cage
// refuses to run as root, so the session runs as "nobody" when the test runs as root.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/kiosk_process.h"
#include "support/test_support.h"

namespace orbeta {
namespace {

namespace fs = std::filesystem;
using test::Child;
using test::Ran;
using test::ReadIfAny;
using test::RunToEnd;
using test::ScopedEnv;
using test::TempDir;

std::string InPath(const std::string& program) {
  std::istringstream folders(std::getenv("PATH") ? std::getenv("PATH") : "");
  for (std::string folder; std::getline(folders, folder, ':');)
    if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0) return folder + "/" + program;
  return {};
}

// The processes running the program file `exe`.
std::vector<pid_t> ProcessesOf(const std::string& exe) {
  std::vector<pid_t> pids;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code error;
    const fs::path target = fs::read_symlink(entry.path() / "exe", error);
    const std::string status = ReadIfAny((entry.path() / "status").string());
    if (!error && target == fs::path(exe) && status.find("Z (zombie)") == std::string::npos)
      pids.push_back(std::stoi(name));
  }
  return pids;
}

// The words of the Exec line of a .desktop file.
std::vector<std::string> ExecOf(const std::string& desktopFile) {
  std::istringstream lines(ReadIfAny(desktopFile));
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("Exec=")) continue;
    std::istringstream words(line.substr(5));
    std::vector<std::string> exec;
    for (std::string word; words >> word;) exec.push_back(word);
    return exec;
  }
  return {};
}

// A folder that the session's user owns.
void GiveTo(const std::string& folder, uid_t uid, gid_t gid) {
  fs::create_directories(folder);
  ASSERT_EQ(::chown(folder.c_str(), uid, gid), 0) << folder;
  fs::permissions(folder, fs::perms::owner_all);
}

TEST(WaylandSession, CageRunsTheKioskLockedOnItsHomePageAndBringsItBack) {
  for (const char* program : {"cage", "Xwayland"})
    if (InPath(program).empty())
      GTEST_SKIP() << program << " is not installed (packages cage, xwayland): the Wayland session cannot run here";
  const bool asRoot = ::geteuid() == 0;
  if (asRoot && InPath("setpriv").empty()) GTEST_SKIP() << "cage refuses root, and setpriv is missing to leave it";
  constexpr uid_t kNobody = 65534;
  constexpr gid_t kNogroup = 65534;

  TempDir dir;
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  const std::string root = dir.File("root"), home = dir.File("home"), runtime = dir.File("runtime");
  if (const char* deb = std::getenv("ORBETA_DEB"); deb && *deb) {
    const Ran unpack = RunToEnd({"dpkg-deb", "-x", deb, root}, dir);
    ASSERT_EQ(unpack.exitCode, 0) << unpack.out << unpack.err;
  } else {
    ScopedEnv destdir("DESTDIR", root);
    const Ran install = RunToEnd({"cmake", "--install", std::string(ORBETA_BIN_DIR) + "/..", "--prefix", "/usr"}, dir);
    ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
  }
  fs::permissions(root, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  for (const std::string& folder : {home, runtime}) {
    if (asRoot) {
      GiveTo(folder, kNobody, kNogroup);
    } else {
      fs::create_directories(folder);
      fs::permissions(folder, fs::perms::owner_all);
    }
  }
  const std::vector<std::string> exec = ExecOf(root + "/usr/share/wayland-sessions/orbeta-wayland.desktop");
  ASSERT_EQ(exec, (std::vector<std::string>{"cage", "--", "orbeta-session"}));

  const std::string shot = home + "/home.png";
  ScopedEnv path("PATH", root + "/usr/bin:" + std::getenv("PATH")), homeEnv("HOME", home),
      runtimeEnv("XDG_RUNTIME_DIR", runtime), backends("WLR_BACKENDS", "headless"), renderer("WLR_RENDERER", "pixman"),
      noInput("WLR_LIBINPUT_NO_DEVICES", "1"), display("DISPLAY", std::nullopt),
      wayland("WAYLAND_DISPLAY", std::nullopt), config("XDG_CONFIG_HOME", std::nullopt),
      state("XDG_STATE_HOME", std::nullopt), windir("WINDIR", std::nullopt), registry("ORBETA_REGISTRY", std::nullopt),
      programs("ORBETA_HOME", std::nullopt), stateDir("ORBETA_STATE", std::nullopt),
      socket("ORBETA_SOCKET", std::nullopt), screenshot("ORBETA_SCREENSHOT", shot);
  std::vector<std::string> asUser;
  if (asRoot) asUser = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};

  // cage itself on this machine, with a client that ends at once.
  std::vector<std::string> probe = asUser;
  probe.insert(probe.end(), {"cage", "--", "true"});
  const Ran tried = RunToEnd(probe, dir);
  if (tried.exitCode != 0)
    GTEST_SKIP() << "cage cannot run here (headless back end, pixman renderer), exit " << tried.exitCode << ": "
                 << tried.err;

  // The kiosk is killed as soon as it runs; orbeta-session starts it again, and that kiosk
  // saves the screen once its home page has loaded, then ends cleanly, which ends the session.
  std::vector<std::string> argv = asUser;
  argv.insert(argv.end(), exec.begin(), exec.end());
  const std::string kiosk = root + "/usr/lib/orbeta/orbeta";
  Child session(argv, dir.File("session.out"), dir.File("session.err"));
  std::vector<pid_t> first;
  ASSERT_TRUE(test::WaitUntil([&] { return !(first = ProcessesOf(kiosk)).empty() || !session.Running(); }))
      << ReadIfAny(dir.File("session.err"));
  ASSERT_FALSE(first.empty()) << "the session ended before any kiosk ran: " << ReadIfAny(dir.File("session.err"));
  ASSERT_FALSE(fs::exists(shot)) << "the first kiosk was quicker than the test";
  ::kill(first.front(), SIGKILL);

  const std::optional<int> status = session.WaitExit(std::chrono::seconds(120));
  for (pid_t left : ProcessesOf(kiosk)) ::kill(left, SIGKILL);
  const std::string err = ReadIfAny(dir.File("session.err"));
  ASSERT_TRUE(status) << "the session did not end: " << err;
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << err;
  EXPECT_NE(err.find("orbeta-session: the kiosk ended by signal 9"), std::string::npos) << err;
  EXPECT_TRUE(fs::exists(shot)) << "the kiosk that came back never loaded its home page: " << err;
  // The kiosk locked itself: the user's restrictions are in its registry store.
  const std::string user = ReadIfAny(home + "/.config/orbeta/registry/HKEY_CURRENT_USER.reg");
  EXPECT_NE(user.find("\"NoFileUrl\"=dword:00000001"), std::string::npos) << user;
}

}  // namespace
}  // namespace orbeta
