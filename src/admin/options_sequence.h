// What follows the settings dialog, however it closed: the launcher menu, the lists when the
// list files changed, the tabs or the sites grid, and the lock state whatever fails.
#pragma once

#include "admin/settings_apply_host.h"

namespace orbeta {

// `settingsApplied`: the dialog's OK ran ApplySettings, whose sort may have moved the sites
// grid's rows, so the grid is refilled even when no flag asks for it. Any failure is thrown
// once the lock state has been applied.
void OptionsFollowUp(bool settingsApplied, SettingsApplyHost& host);

}  // namespace orbeta
