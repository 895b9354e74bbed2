/*
 * Applies the kiosk's settings to the desktop lock and to values under the current user in the
 * registry, and reads the proxy back. EngageLock and ReleaseLock bracket a locked session: the
 * first sets TdWinlock switches and hides the task bar, the second restores the library and shows
 * it again. ApplyBrowserSecuritySettings writes the file-address policy, then the Internet zone
 * through UpdateInternetZone.
 */
#include "kiosk/kiosk_setup.h"

#include <charconv>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/registry.h"

namespace orbeta {
namespace {

// The whole text must parse: "8080" gives 8080, while "8080/", "" or a number outside int32 give
// nullopt. from_chars accepts a leading '-', but not '+'.
std::optional<std::int32_t> DecimalInteger(std::string_view text) {
  std::int32_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

void WriteNoFileUrl(std::uint32_t value) {
  reg::Key key;
  if (reg::Key::Open(reg::Root::CurrentUser, kExplorerPoliciesKey, true, key) == reg::kSuccess)
    key.WriteDword(kNoFileUrlValue, value);
}

}  // namespace

bool EngageLock(TdWinlock& lock, const TSettings& settings, const TaskBarSetter& setTaskBarHidden) {
  using S = LockSwitch;
  // The task bar switch is set to true whatever the settings say.
  const std::pair<LockSwitch, bool> fromSettings[] = {
      {S::noAltTab, settings.NoAltTab},       {S::noStartbutton, settings.NoStartButton},
      {S::noTaskLinks, settings.NoTaskLinks}, {S::noTaskTray, settings.NoTaskTray},
      {S::noDesktop, settings.NoDesktop},     {S::noTaskbar, true},
  };
  const LockSwitch alwaysOn[] = {
      S::noAltEsc,     S::noAltF4,   S::noCtrlEsc,    S::noWinkeys,  S::noAltReturn,
      S::noCtrlAltDel, S::noAppkey,  S::noStartmenu,  S::noShutdown, S::noAccessibilityShortcuts,
      S::noItem6,      S::noRButton, S::noServerKeys,
  };

  bool done = true;
  // Set is called before && done, so a failed switch does not stop the switches after it.
  for (const auto& [which, value] : fromSettings) done = lock.Set(which, value) && done;
  // The run-once entry is handled between the settings-driven switches and the fixed ones.
  lock.SetFrontApp(settings.AppAsFront);
  for (const LockSwitch which : alwaysOn) done = lock.Set(which, true) && done;
  if (setTaskBarHidden) setTaskBarHidden(true);
  return done;
}

bool ReleaseLock(TdWinlock& lock, const TaskBarSetter& setTaskBarHidden) {
  const bool done = lock.RestoreAll();
  if (setTaskBarHidden) setTaskBarHidden(false);
  return done;
}

void ApplyBrowserSecuritySettings(const TSettings& settings) {
  WriteNoFileUrl(settings.SecurityOff ? 0 : 1);
  UpdateInternetZone(settings.SecurityOff || settings.UseFtp);
}

// The kiosk's registry starts without the zone key that Windows always has, so the key is
// made. A value that is missing or not an integer is written as well: left as it is, it would
// let through the downloads that the settings refuse.
void UpdateInternetZone(bool allow) {
  const std::uint32_t wanted = allow ? kZoneAllowed : kZoneRefused;
  reg::Key key;
  if (reg::Key::Open(reg::Root::CurrentUser, kInternetZoneKey, true, key) != reg::kSuccess) return;
  for (const char* name : {kFileDownloadValue, kFontDownloadValue}) {
    std::uint32_t current = 0;
    // A value that cannot be read as a DWORD is rewritten in the same way as one that holds the
    // wrong number.
    if (key.ReadDword(name, current) == reg::kSuccess && current == wanted) continue;
    key.WriteDword(name, wanted);
  }
}

// Any failure returns the default, with useProxy false.
ProxySettings ReadProxy() {
  reg::Key key;
  if (reg::Key::Open(reg::Root::CurrentUser, kInternetSettingsKey, false, key) != reg::kSuccess) return {};
  std::uint32_t enabled = 0;
  if (key.ReadDword(kProxyEnableValue, enabled) != reg::kSuccess || enabled == 0) return {};

  std::string server;
  if (key.ReadString(kProxyServerValue, server) != reg::kSuccess) return {};
  // Only the first colon splits: "proxy.local:3128" gives host "proxy.local" and port 3128, while
  // "h:1:2" fails because "1:2" is not an integer.
  const std::size_t colon = server.find(':');
  if (colon == std::string::npos) return {};
  const auto port = DecimalInteger(std::string_view(server).substr(colon + 1));
  if (!port) return {};
  return {true, server.substr(0, colon), *port};
}

}  // namespace orbeta
