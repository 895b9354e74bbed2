// orbeta-session: the program a kiosk session runs. It starts the kiosk and starts it again
// whenever it ends by a signal or with a failure status, waiting longer after each quick end;
// while no kiosk window is on the screen, a full-screen window of its own covers the desktop
// and takes the keyboard and the pointer. A clean end of the kiosk (a "closemain" message, the
// administrator's Quit) ends the session.
#include <glib-unix.h>
#include <gtkmm.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
// Xlib last: its macros clash with names above.
#include <gdk/gdkx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/restart_policy.h"
#include "platform/event_log.h"

namespace {

constexpr char kUsage[] =
    "usage: orbeta-session [--kiosk PROGRAM] [-- KIOSK ARGUMENTS...]\n"
    "       orbeta-session --help | --version\n"
    "\n"
    "  Runs the kiosk (by default the orbeta program beside this one) and starts it again\n"
    "  whenever it ends by a signal or with a non-zero status, after 0.25 s, then twice as long\n"
    "  after each further quick end, up to 30 s. The desktop stays covered while no kiosk\n"
    "  window shows. Ends with the kiosk's clean exit (status 0), or on SIGTERM, SIGINT or\n"
    "  SIGHUP, which it passes on to the kiosk.\n";

// A kiosk that ran this long was not stuck in a loop of failures: the next delay is short.
constexpr auto kSettled = std::chrono::seconds(60);
// A kiosk window is at least this large: the splash at start is smaller.
constexpr int kMinWidth = 400, kMinHeight = 200;

struct Options {
  std::string kiosk;
  std::vector<std::string> args;
};

std::optional<Options> ParseOptions(int argc, char** argv) {
  Options options;
  options.kiosk = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "orbeta").string();
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--") {
      options.args.assign(argv + i + 1, argv + argc);
      break;
    }
    if (arg == "--kiosk" && i + 1 < argc) {
      options.kiosk = argv[++i];
      continue;
    }
    return std::nullopt;
  }
  return options;
}

// The process id a top-level window was made by, or -1.
long WindowPid(Display* display, Window window) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
  long pid = -1;
  if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
          Success &&
      data && count == 1 && format == 32)
    pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
  if (data) XFree(data);
  return pid;
}

// Whether `pid` shows a large window: a child of the root window, or of a window manager's
// frame there.
bool ShowsLargeWindow(Display* display, pid_t pid) {
  const auto children = [display](Window parent) {
    Window root = 0, up = 0, *list = nullptr;
    unsigned count = 0;
    std::vector<Window> result;
    if (XQueryTree(display, parent, &root, &up, &list, &count) && list) result.assign(list, list + count);
    if (list) XFree(list);
    return result;
  };
  for (Window top : children(DefaultRootWindow(display))) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, top, &attributes) || attributes.map_state != IsViewable) continue;
    if (attributes.width < kMinWidth || attributes.height < kMinHeight) continue;
    std::vector<Window> candidates{top};
    for (Window inner : children(top)) candidates.push_back(inner);
    for (Window window : candidates)
      if (WindowPid(display, window) == pid) return true;
  }
  return false;
}

// Black over the whole screen, above every other window, holding the keyboard and pointer.
class CoverWindow : public Gtk::Window {
 public:
  CoverWindow() {
    set_title("Orbeta");
    set_decorated(false);
    set_keep_above(true);
    set_skip_taskbar_hint(true);
    set_skip_pager_hint(true);
    auto screen = get_screen();
    move(0, 0);
    set_default_size(screen->get_width(), screen->get_height());
    fullscreen();
    signal_draw().connect([](const Cairo::RefPtr<Cairo::Context>& cr) {
      cr->set_source_rgb(0, 0, 0);
      cr->paint();
      return true;
    });
    signal_delete_event().connect([](GdkEventAny*) { return true; });
    signal_map_event().connect([this](GdkEventAny*) {
      Grab();
      return false;
    });
  }

  void Cover() {
    if (get_visible()) return;
    show();
    present();
  }

  void Uncover() {
    grabRetry_.disconnect();
    if (auto window = get_window()) window->get_display()->get_default_seat()->ungrab();
    hide();
  }

 private:
  // Another client (the kiosk going down) may still hold a grab: tried again until it works.
  void Grab() {
    auto window = get_window();
    if (!window) return;
    const Gdk::GrabStatus status =
        window->get_display()->get_default_seat()->grab(window, Gdk::SEAT_CAPABILITY_ALL, true);
    if (status == Gdk::GRAB_SUCCESS || grabRetry_.connected()) return;
    grabRetry_ = Glib::signal_timeout().connect(
        [this] {
          auto w = get_window();
          if (!get_visible() || !w) return false;
          return w->get_display()->get_default_seat()->grab(w, Gdk::SEAT_CAPABILITY_ALL, true) != Gdk::GRAB_SUCCESS;
        },
        250);
  }

  sigc::connection grabRetry_;
};

class Supervisor {
 public:
  explicit Supervisor(Options options) : options_(std::move(options)) {}

  void Start() {
    cover_.Cover();
    std::vector<std::string> argv{options_.kiosk};
    argv.insert(argv.end(), options_.args.begin(), options_.args.end());
    try {
      Glib::spawn_async("", argv, Glib::SPAWN_DO_NOT_REAP_CHILD, Glib::SlotSpawnChildSetup(), &pid_);
    } catch (const Glib::Error& error) {
      pid_ = 0;
      return ScheduleStart("cannot start " + options_.kiosk + ": " + error.what(), {});
    }
    started_ = orbeta::RecoveryClock::now();
    Glib::signal_child_watch().connect(sigc::mem_fun(*this, &Supervisor::OnExit), pid_);
    windowWatch_ = Glib::signal_timeout().connect(sigc::mem_fun(*this, &Supervisor::WatchForWindow), 100);
  }

  // Passes a stop on to the kiosk; the session ends once the kiosk has gone.
  void Stop(int signal) {
    stopping_ = true;
    restart_.disconnect();
    if (pid_ > 0)
      ::kill(pid_, signal);
    else
      Gtk::Main::quit();
  }

  int ExitCode() const { return exitCode_; }

 private:
  void OnExit(GPid pid, int status) {
    Glib::spawn_close_pid(pid);
    pid_ = 0;
    windowWatch_.disconnect();
    const bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (clean || stopping_) {
      exitCode_ = clean ? 0 : 1;
      Gtk::Main::quit();
      return;
    }
    cover_.Cover();
    if (orbeta::RecoveryClock::now() - started_ >= kSettled) backoff_.Reset();
    if (WIFSIGNALED(status))
      ScheduleStart("the kiosk ended by signal " + std::to_string(WTERMSIG(status)),
                    {{"ORBETA_SIGNAL", std::to_string(WTERMSIG(status))}});
    else
      ScheduleStart("the kiosk ended with status " + std::to_string(WEXITSTATUS(status)),
                    {{"ORBETA_EXIT_STATUS", std::to_string(WEXITSTATUS(status))}});
  }

  // Logged as the supervisor's restart, with why the kiosk is not running.
  void ScheduleStart(const std::string& why, std::vector<orbeta::LogField> fields) {
    const auto delay = backoff_.Next();
    fields.push_back({"ORBETA_RESTART_DELAY_MS", std::to_string(delay.count())});
    orbeta::LogKioskEvent(
        orbeta::KioskEvent::KioskRestarted,
        "orbeta-session: " + why + "; starting the kiosk again in " + std::to_string(delay.count()) + " ms",
        std::move(fields));
    restart_ = Glib::signal_timeout().connect(
        [this] {
          Start();
          return false;
        },
        static_cast<unsigned>(delay.count()));
  }

  // The cover goes once the kiosk's own window shows.
  bool WatchForWindow() {
    if (pid_ <= 0) return true;
    // Windows may go while they are looked at (the splash, a kiosk going down): the errors
    // that follow are not fatal here.
    GdkDisplay* gdkDisplay = gdk_display_get_default();
    gdk_x11_display_error_trap_push(gdkDisplay);
    const bool shows = ShowsLargeWindow(gdk_x11_display_get_xdisplay(gdkDisplay), pid_);
    gdk_x11_display_error_trap_pop_ignored(gdkDisplay);
    if (!shows) return true;
    cover_.Uncover();
    return false;
  }

  Options options_;
  CoverWindow cover_;
  orbeta::Backoff backoff_{std::chrono::milliseconds(250), std::chrono::seconds(30)};
  GPid pid_ = 0;
  orbeta::RecoveryClock::time_point started_{};
  bool stopping_ = false;
  int exitCode_ = 1;
  sigc::connection restart_, windowWatch_;
};

gboolean OnStopSignal(gpointer data) {
  static_cast<Supervisor*>(data)->Stop(SIGTERM);
  return G_SOURCE_CONTINUE;
}

}  // namespace

int main(int argc, char** argv) {
  // Answered without a display.
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    std::fputs(kUsage, stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::puts("orbeta-session " ORBETA_VERSION);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  ::setenv("GDK_BACKEND", "x11", 1);
  const std::optional<Options> options = ParseOptions(argc, argv);
  if (!options) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  Gtk::Main kit;
  orbeta::RouteGLibLog();
  Supervisor supervisor(*options);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) g_unix_signal_add(signal, OnStopSignal, &supervisor);
  supervisor.Start();
  Gtk::Main::run();
  return supervisor.ExitCode();
}
