// The kiosk program: splash, main window, message loop.
#include <gtkmm.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/settings.h"
#include "ui/error_report.h"
#include "browser/kiosk_app.h"
#include "browser/main_window.h"
#include "browser/splash_window.h"
#include "lists/download.h"
#include "platform/event_log.h"
#include "platform/install_layout.h"
#include "platform/paths.h"

int main(int argc, char** argv) {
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
