// What the settings' OK and what follows the settings dialog ask of the main window. It has no
// GTK in it, so that the settings model and its follow-up are tested without a display; the
// administration windows get the whole AdminHost (ui/admin_host.h), which adds the window.
#pragma once

#include <cstdint>

namespace orbeta {

class SettingsApplyHost {
 public:
  virtual ~SettingsApplyHost() = default;
  // Applies the settings just read to every window; applies the lock state last.
  virtual void ApplySettings() = 0;
  // Applies the lock state alone: after a failure, the kiosk is locked again whatever failed.
  virtual void ApplyLockState() = 0;
  virtual void RebuildLaunchMenu() = 0;
  // A window message to the main window, handled after the current one.
  virtual void Post(std::uint32_t message) = 0;
};

}  // namespace orbeta
