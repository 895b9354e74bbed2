// What weakens a locked kiosk in its settings: the settings that open a door. `orbeta-admin
// check` prints them beside the wide site rows (lists/site_rule_check.h), and the kiosk logs
// the unlock gesture at start.
#pragma once

#include <string>
#include <vector>

namespace orbeta {

// Logged at start while the unlock gesture is on.
inline constexpr char kHotKeyUnlockWarning[] =
    "The unlock gesture (Ctrl+Alt+click on the logo) is on: it unlocks administration without "
    "the password. Set \"HotKey\"=0 in the \"Security\" section.";

// The settings in force (Settings and the stored password) that weaken the lock, a line each.
std::vector<std::string> SettingsWeaknesses();

// The main window's filter on the kiosk's own site list and settings, without the validation
// server (which the check never asks).
bool MainWindowAdmits(const std::string& url);

}  // namespace orbeta
