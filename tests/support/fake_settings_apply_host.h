// A settings host that counts what it is asked and runs what a test gives it, without GTK.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "admin/settings_apply_host.h"

namespace orbeta::test {

class FakeSettingsApplyHost : public SettingsApplyHost {
 public:
  void ApplySettings() override {
    ++applied;
    if (onApplySettings) onApplySettings();
  }
  void ApplyLockState() override {
    ++locked;
    if (onApplyLockState) onApplyLockState();
  }
  void RebuildLaunchMenu() override {
    ++menus;
    if (onRebuildLaunchMenu) onRebuildLaunchMenu();
  }
  void Post(std::uint32_t message) override { posted.push_back(message); }

  std::function<void()> onApplySettings, onApplyLockState, onRebuildLaunchMenu;
  int applied = 0, locked = 0, menus = 0;
  std::vector<std::uint32_t> posted;
};

}  // namespace orbeta::test
