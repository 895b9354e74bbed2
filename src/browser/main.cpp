// The kiosk program: splash, main window, message loop.
#include <gtkmm.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "app/settings.h"
#include "ui/error_report.h"
#include "browser/kiosk_app.h"
#include "browser/main_window.h"
#include "browser/splash_window.h"
#include "lists/download.h"
#include "platform/event_log.h"
#include "platform/install_layout.h"
#include "platform/paths.h"

namespace {

constexpr char kUsage[] =
    "usage: orbeta [SITES.edn]\n"
    "       orbeta --help | --version\n"
    "\n"
    "  The kiosk: a locked-down web browser that shows the sites its site list allows. An\n"
    "  installed kiosk runs in the \"Orbeta kiosk\" session, under orbeta-session, which starts\n"
    "  it again when it ends. SITES.edn opens that site list (and the keyword list beside it)\n"
    "  instead of the one the settings name. It reads its settings from $WINDIR/Orbeta.ini,\n"
    "  by default ~/.config/orbeta/Orbeta.ini, copied from /etc/orbeta at the first start.\n"
    "  F8 asks for the administrator password; F7 locks again. See orbeta(1).\n";

// --help and --version answer without a display; anything else starts the kiosk.
bool AnsweredWithoutDisplay(int argc, char** argv, int& status) {
  if (argc != 2) return false;
  const std::string_view arg = argv[1];
  if (arg == "--help" || arg == "-h") {
    std::fputs(kUsage, stdout);
  } else if (arg == "--version") {
    std::puts("orbeta " ORBETA_VERSION);
  } else {
    return false;
  }
  status = std::fflush(stdout) == 0 ? 0 : 1;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (int status = 0; AnsweredWithoutDisplay(argc, argv, status)) return status;
  // The kiosk's lock and input filter work on an X11 session.
  ::setenv("GDK_BACKEND", "x11", 1);
  // An installed kiosk whose user has no settings yet starts from the default configuration.
  orbeta::SeedWindowsDirectory();
  // Without its settings the kiosk does not start; it says which file it missed.
  orbeta::SettingsFile = orbeta::GetSettingsFile();
  if (!orbeta::FileExists(orbeta::SettingsFile)) {
    std::fprintf(stderr, "orbeta: settings file not found: %s\n", orbeta::SettingsFile.c_str());
    return 2;
  }
  Gtk::Main kit(argc, argv);
  orbeta::RouteGLibLog();
  orbeta::InstallErrorHandler();
  // The engine's web process starts while the splash shows and the settings are read.
  orbeta::browser::StartFirstWebProcess();
  const std::vector<std::string> args(argv + 1, argv + argc);

  auto splash = std::make_unique<orbeta::TSplashForm>();
  orbeta::TSplashForm::Flush();
  orbeta::ReadTitleBarFlag(orbeta::SettingsFile);
  orbeta::SetDownloadProgress([&](std::uint64_t arrived, std::uint64_t announced) {
    if (splash && splash->get_visible()) splash->SetSplashText(orbeta::DownloadProgressText(arrived, announced));
  });

  orbeta::KioskApp app(args);
  const std::unique_ptr<orbeta::TMainForm> window = app.OpenMainWindow();
  if (orbeta::Settings.HideTitleBar) {
    window->set_decorated(false);
    window->maximize();
  }
  splash.reset();
  if (window->quitRequested) return 2;
  Gtk::Main::run(*window);
  return 0;
}
