// The kiosk's events (start, settings file, lock and unlock, refused navigations, errors,
// ended web processes) through GLib's structured log under the domain "orbeta": to the
// journal on a systemd machine, to standard error elsewhere.
#pragma once

#include <string>

namespace orbeta {

// Texts may be UTF-8 or Windows-1252.
void LogEvent(const std::string& text);
void LogWarning(const std::string& text);

}  // namespace orbeta
