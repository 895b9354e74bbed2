#include "browser/kiosk_app.h"

#include <unistd.h>

#include <algorithm>
#include <utility>

#include "app/admin_password.h"
#include "admin/lock_check.h"
#include "app/settings.h"
#include "app/startup.h"
#include "app/steps_then_lock.h"
#include "app/window_messages.h"
#include "ui/error_report.h"
#include "browser/main_window.h"
#include "kiosk/kiosk_setup.h"
#include "lists/download.h"
#include "lists/list_loading.h"
#include "navigation/visit_log.h"
#include "platform/event_log.h"
#include "platform/install_layout.h"
#include "platform/paths.h"

namespace orbeta {

KioskApp::KioskApp(std::vector<std::string> args) : args_(std::move(args)) {}

std::unique_ptr<TMainForm> KioskApp::OpenMainWindow() {
  auto window = std::make_unique<TMainForm>();
  // The web process starting meanwhile waits for answers of this loop.
  while (Gtk::Main::events_pending()) Gtk::Main::iteration(false);
  StartUp(*window);
  // Shown: after the tabs and the launcher menu, the home page.
  window->Post(WM_GOHOME);
  window->ListenForMessages();
  return window;
}

void KioskApp::StartUp(TMainForm& window) {
  // A window whose start-up failed part-way still opens locked, never half unlocked.
  const auto lockDown = [&window] {
    AdminMode = false;
    Settings.SecurityOff = false;
    window.ApplyLockState();
  };
  try {
    RunStepsThenLock(
        {[&] {
          const auto screen = window.get_screen();
          window.move(0, 0);
          window.set_default_size(screen->get_width(), screen->get_height());
          // Relative names in the settings are found from here; a folder that cannot be entered
          // leaves the current one, which the log says.
          if (::chdir(WorkingDirectory().c_str()) != 0) LogWarning("cannot enter the folder " + WorkingDirectory());
          const ProxySettings proxy = ReadProxy();
          DownloadInfos.UseProxy = proxy.useProxy;
          DownloadInfos.ProxyHost = proxy.host;
          DownloadInfos.ProxyPort = proxy.port;
          window.DictionaryLoader().SetRunTimeFileName(JoinPath(ProgramDirectory(), "Orbeta.stm"));
          window.DictionaryLoader().SetDesignTimeFileName(JoinPath(ProgramDirectory(), "Orbeta.stm"));
          SettingsFile = GetSettingsFile();
          LogKioskEvent(KioskEvent::Started, "kiosk started with the settings file " + SettingsFile,
                        {{"ORBETA_SETTINGS_FILE", SettingsFile}});
          ReadSettings(SettingsFile);
          if (UsesDefaultAdminPassword()) LogWarning(kDefaultPasswordWarning);
          if (Settings.HotKeyUnlock && !IsUnlocked()) LogWarning(kHotKeyUnlockWarning);
          window.CreateDesktopLock();
          window.DictionaryLoader().SetActiveLanguage(static_cast<TLanguage>(std::clamp(Settings.Language, 0, 0xFFFF)));
          window.LoadImages();
          window.LoadColumnWidths();
          window.ApplyInterfaceTexts();
          ApplyCommandLine(args_);
          visitCount = 0;
          LoadKeywordList();
          LoadSiteList();
          window.WatchFiles();
          window.Post(WM_BUILDTABS);
          window.ApplySettings();
          window.navigationState = nsAllowed;
          window.Post(WM_BUILDLAUNCHMENU);
        }},
        lockDown, LockAfter::Failure);
  } catch (...) {
    ReportError(CurrentExceptionText());
  }
}

}  // namespace orbeta
