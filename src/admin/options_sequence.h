// What follows the settings dialog, however it closed: the launcher menu, the lists when the
// list files changed, the tabs or the sites grid, and the lock state whatever fails.
#pragma once

#include <cstdint>
#include <functional>

namespace orbeta {

struct OptionsFollowUpHooks {
  std::function<void()> rebuildLaunchMenu;
  std::function<void(std::uint32_t)> post;  // a window message to the main window
  std::function<void()> applyLockState;
};

// `settingsApplied`: the dialog's OK ran ApplySettings, whose sort may have moved the sites
// grid's rows, so the grid is refilled even when no flag asks for it. Any failure is thrown
// once the lock state has been applied.
void OptionsFollowUp(bool settingsApplied, const OptionsFollowUpHooks& hooks);

}  // namespace orbeta
