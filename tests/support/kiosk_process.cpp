/*
 * Helpers for tests that run the built programs and drive their windows. Child spawns a program
 * with stdout and stderr sent to files, can poll or wait for its end, and kills and reaps it when
 * destroyed. RunToEnd builds on Child to run short commands such as xdotool and collect their
 * output. DemoServer starts the demo server and maps the names in its port file to loopback
 * addresses. The window helpers find the kiosk's visible window with xdotool, take a root-window
 * screenshot with GDK, locate the address entry by scanning pixels and type into it.
 */
#include "support/kiosk_process.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gdk/gdk.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

extern char** environ;

namespace orbeta::test {

namespace fs = std::filesystem;

// ORBETA_BIN_DIR is a build-time macro naming the directory of the built programs.
std::string Bin(const std::string& name) { return std::string(ORBETA_BIN_DIR) + "/" + name; }

// A file that can't be opened yields an empty string instead of an error.
std::string ReadIfAny(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Checks every 50 ms. `done` is evaluated once more after the deadline before false is returned.
bool WaitUntil(const std::function<bool()>& done, Clock::duration limit) {
  const auto deadline = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// ---- Child ----

Child::Child(std::vector<std::string> argv, const std::string& out, const std::string& err) {
  std::vector<char*> pointers;
  for (auto& arg : argv) pointers.push_back(arg.data());
  pointers.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // posix_spawnp searches PATH, so bare names such as "xdotool" work. Both output files are
  // truncated first.
  const int failed = posix_spawnp(&pid_, pointers[0], &actions, nullptr, pointers.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) {
    // With pid_ at -1, the destructor and Running do nothing.
    pid_ = -1;
    throw std::runtime_error("cannot start " + argv[0]);
  }
}

Child::~Child() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  int status = 0;
  ::waitpid(pid_, &status, 0);
}

bool Child::Running() {
  if (pid_ <= 0) return false;
  int status = 0;
  // WNOHANG returns 0 while the child runs. Once it ends, its status is kept and pid_ cleared so
  // it is reaped only once.
  if (::waitpid(pid_, &status, WNOHANG) != pid_) return true;
  pid_ = -1;
  status_ = status;
  return false;
}

std::optional<int> Child::WaitExit(Clock::duration limit) {
  // The child's pidfd turns readable when it ends, so that the wait ends then rather than at
  // the next poll (the tests start short programs such as xdotool by the hundred).
  // (glibc 2.36's <sys/pidfd.h> misses C linkage for C++: the system call is made directly.)
  const int ended = pid_ > 0 ? static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0)) : -1;
  // Without a pidfd, this falls back to polling Running every 50 ms.
  if (ended < 0) {
    if (!WaitUntil([this] { return !Running(); }, limit)) return std::nullopt;
    return status_;
  }
  const auto deadline = Clock::now() + limit;
  pollfd readable{ended, POLLIN, 0};
  while (true) {
    // Rounds the time left up to whole milliseconds and never passes a negative timeout to poll.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Only an interrupted poll is retried, with the time then left.
    if (::poll(&readable, 1, static_cast<int>(std::max<long long>(left, 0))) >= 0 || errno != EINTR) break;
  }
  ::close(ended);
  // Running reaps the child. If it is still alive, the deadline passed and std::nullopt is
  // returned.
  if (Running()) return std::nullopt;
  return status_;
}

Ran RunToEnd(const std::vector<std::string>& argv, const TempDir& dir) {
  const std::string out = dir.File("run.out");
  const std::string err = dir.File("run.err");
  Ran ran;
  {
    Child child(argv, out, err);
    // Child ends at the closing brace, so the process is killed and reaped before its output files
    // are read.
    const std::optional<int> status = child.WaitExit(std::chrono::seconds(30));
    // exitCode is set only for a normal exit; a timeout or death by signal leaves it as Ran's
    // default.
    if (status && WIFEXITED(*status)) ran.exitCode = WEXITSTATUS(*status);
  }
  ran.out = ReadIfAny(out);
  ran.err = ReadIfAny(err);
  return ran;
}

// ---- DemoServer ----

std::string DemoRoot() { return std::string(ORBETA_SOURCE_DIR) + "/data/demo"; }

// --base-port 0 lets the server choose its ports. It writes them to `ports_` and a kiosk
// configuration to `kiosk`.
DemoServer::DemoServer(const TempDir& dir, const std::string& kiosk, const std::string& root)
    : ports_(dir.File("ports")),
      log_(dir.File("server.log")),
      child_(
          {Bin("orbeta-demo-server"), "--root", root, "--base-port", "0", "--port-file", ports_, "--config-out", kiosk},
          log_, dir.File("server.err")) {
  // The port file appears, whole, once the server listens.
  if (!WaitUntil([&] { return fs::exists(ports_) || !child_.Running(); }) || !fs::exists(ports_))
    throw std::runtime_error("the demo server did not start: " + ReadIfAny(dir.File("server.err")));
  std::istringstream in(ReadFile(ports_));
  for (std::string line; std::getline(in, line);) {
    const auto equals = line.find('=');
    if (equals != std::string::npos) hosts_[line.substr(0, equals)] = "127.0.0.1:" + line.substr(equals + 1);
  }
}

// Counts log lines containing `text`, not occurrences: a line holding it twice counts once.
int DemoServer::Count(const std::string& text) const {
  std::istringstream lines(Log());
  int count = 0;
  for (std::string line; std::getline(lines, line);)
    if (line.find(text) != std::string::npos) ++count;
  return count;
}

// ---- Windows ----

std::vector<std::string> VisibleWindowsOf(pid_t pid, const TempDir& dir) {
  // xdotool prints window ids separated by whitespace. No match gives an empty list.
  const Ran search = RunToEnd({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(pid)}, dir);
  std::istringstream words(search.out);
  std::vector<std::string> windows;
  for (std::string window; words >> window;) windows.push_back(window);
  return windows;
}

// Parses the NAME=value lines of xdotool's shell output into integers, without the WINDOW line. A
// failed run gives an empty map.
std::map<std::string, int> WindowGeometry(const std::string& window, const TempDir& dir) {
  std::map<std::string, int> geometry;
  const Ran shell = RunToEnd({"xdotool", "getwindowgeometry", "--shell", window}, dir);
  if (shell.exitCode != 0) return geometry;
  std::istringstream lines(shell.out);
  for (std::string line; std::getline(lines, line);) {
    const auto equals = line.find('=');
    if (equals != std::string::npos && line.substr(0, equals) != "WINDOW")
      geometry[line.substr(0, equals)] = std::stoi(line.substr(equals + 1));
  }
  return geometry;
}

std::optional<KioskWindow> FindKioskWindow(pid_t pid, const TempDir& dir) {
  KioskWindow found;
  const bool visible = WaitUntil([&] {
    for (const std::string& window : VisibleWindowsOf(pid, dir)) {
      auto geometry = WindowGeometry(window, dir);
      // The size thresholds skip small windows of the same process, so only the main window
      // matches.
      if (geometry.count("WIDTH") && geometry.count("HEIGHT") && geometry["WIDTH"] > 400 && geometry["HEIGHT"] > 200) {
        found = {window, std::move(geometry)};
        return true;
      }
    }
    return false;
  });
  if (!visible) return std::nullopt;
  return found;
}

std::optional<std::map<std::string, int>> KioskGeometry(pid_t pid, const TempDir& dir) {
  std::optional<KioskWindow> window = FindKioskWindow(pid, dir);
  if (!window) return std::nullopt;
  return window->geometry;
}

// Captures the whole root window; the caller owns the returned pixbuf.
GdkPixbuf* Screenshot() {
  GdkWindow* root = gdk_get_default_root_window();
  return gdk_pixbuf_get_from_window(root, 0, 0, gdk_window_get_width(root), gdk_window_get_height(root));
}

// The address entry is the first wide white field from the top of the window, starting in its
// left half (the toolbar above it is grey; the text of the entry breaks the white only on its
// left side).
Point FindAddressEntry(GdkPixbuf* shot, const std::map<std::string, int>& window) {
  const int channels = gdk_pixbuf_get_n_channels(shot);
  const int stride = gdk_pixbuf_get_rowstride(shot);
  const guchar* pixels = gdk_pixbuf_get_pixels(shot);
  // The window's rectangle is clipped to the screenshot, and only its top 250 rows are searched.
  const int left = std::max(0, window.at("X"));
  const int top = std::max(0, window.at("Y"));
  const int right = std::min(gdk_pixbuf_get_width(shot), left + window.at("WIDTH"));
  const int bottom = std::min(gdk_pixbuf_get_height(shot), top + std::min(window.at("HEIGHT"), 250));
  const auto white = [&](int x, int y) {
    const guchar* p = pixels + y * stride + x * channels;
    // Reads the first three channels as red, green and blue; each must be at least 250.
    return p[0] >= 250 && p[1] >= 250 && p[2] >= 250;
  };
  // The widest white run of a row, as [begin, end).
  const auto run = [&](int y) {
    std::pair<int, int> best{0, 0};
    for (int x = left; x < right;) {
      if (!white(x, y)) {
        ++x;
        continue;
      }
      const int begin = x;
      while (x < right && white(x, y)) ++x;
      // Keeps the widest run; on a tie the leftmost one stays.
      if (x - begin > best.second - best.first) best = {begin, x};
    }
    return best;
  };
  const int half = left + (right - left) / 2;
  for (int y = top; y < bottom; ++y) {
    const auto [begin, end] = run(y);
    // A row counts when its widest white run is at least 120 pixels and starts no further right
    // than the window's middle.
    if (end - begin < 120 || begin > half) continue;
    int last = y;
    // Extends down over the following rows that pass the same test. Example: rows 80 to 103 with a
    // run of 200 to 600 give the point (400, 91).
    while (last + 1 < bottom) {
      const auto next = run(last + 1);
      if (next.second - next.first < 120 || next.first > half) break;
      ++last;
    }
    return {(begin + end) / 2, (y + last) / 2};
  }
  // Nothing matched in the searched rows: an empty Point.
  return {};
}

void TypeAddress(const Point& entry, const std::string& address, const TempDir& dir) {
  const std::string x = std::to_string(entry.x);
  const std::string y = std::to_string(entry.y);
  // Clicks into the entry, selects its text with Ctrl+A so typing replaces it, types with 4 ms
  // between keys, then presses Return.
  EXPECT_EQ(RunToEnd({"xdotool", "mousemove", x, y, "click", "1"}, dir).exitCode, 0);
  EXPECT_EQ(RunToEnd({"xdotool", "key", "--clearmodifiers", "ctrl+a"}, dir).exitCode, 0);
  EXPECT_EQ(RunToEnd({"xdotool", "type", "--delay", "4", address}, dir).exitCode, 0);
  EXPECT_EQ(RunToEnd({"xdotool", "key", "Return"}, dir).exitCode, 0);
}

}  // namespace orbeta::test
