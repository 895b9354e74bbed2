// The kiosk's automatic log-on on Linux. The kiosk records the log-on it wants in its registry
// store ("AutoAdminLogon", "DefaultUserName" and "Shell" of the Winlogon key) as its settings
// say; no Linux program reads them. An installation turns them into the settings of the display
// managers: the automatic log-on of LightDM (a drop-in file) and GDM (its daemon.conf), and the
// user's session (AccountsService, which both read); with them an X server configuration file
// that turns off console switching and the server kill. Every file it changes is recorded with
// its bytes before and after, so that a removal puts back exactly what was there.
#pragma once

#include <string>
#include <vector>

namespace orbeta {

// What the log-on values ask for.
struct LogonChoice {
  bool automatic = false;     // "AutoAdminLogon" is "1"
  std::string user;           // "DefaultUserName"
  bool kioskSession = false;  // "Shell" is the kiosk itself, not the desktop ("explorer.exe")
  bool wayland = false;       // the kiosk session inside the cage compositor, not the X session
};

// The name of the kiosk session the display managers start (its .desktop file's name).
inline const char* KioskSessionName(const LogonChoice& choice) { return choice.wayland ? "orbeta-wayland" : "orbeta"; }

LogonChoice LogonChoiceFromValues(const std::string& autoAdminLogon, const std::string& defaultUserName,
                                  const std::string& shell);

// The values as the kiosk last wrote them in the registry store RegistryDirectory() names.
// Throws when the store holds no "AutoAdminLogon".
LogonChoice LogonChoiceFromRegistry();

// A name the display managers and useradd accept for the kiosk user: lower-case letters,
// digits, "_" and "-", starting with a letter or "_", at most 32 characters, not "root".
bool IsValidKioskUserName(const std::string& name);

// `text` (an INI-style file: GDM's daemon.conf, an AccountsService user file) with each key of
// `values` set in `section`: a line "key=..." of the section is replaced, other keys go right
// after the section's header, a missing section is appended. Other lines stay as they are.
std::string WithIniKeys(const std::string& text, const std::string& section,
                        const std::vector<std::pair<std::string, std::string>>& values);

struct SessionInstallOptions {
  std::string root = "/";  // the system's root folder; a test gives a folder of its own
  LogonChoice choice;
  bool createUser = false;  // create the user (useradd) when it does not exist
};

// Writes the display managers' settings for `options.choice` and the X server's flags
// (etc/X11/xorg.conf.d/50-orbeta-kiosk.conf) under the root and records what it did; creates
// the user first if asked. Returns one line per change. Throws, having changed nothing, when an
// installation is already recorded, the user name is invalid, the user does not exist and may
// not be created, or no display manager is there (/etc/lightdm, /etc/gdm3).
std::vector<std::string> InstallKioskSession(const SessionInstallOptions& options);

struct SessionRemoveOptions {
  std::string root = "/";
  bool force = false;     // a logged-in kiosk user's session is ended first
  bool keepUser = false;  // a user the installation created stays (the package's purge deletes it)
};

// Undoes the recorded installation: each file goes back to its bytes before (or away) unless it
// was changed since, folders made are removed when empty, a user created is deleted (and
// forgotten from var/lib/orbeta/created-users) unless kept. Everything is checked before
// anything changes: it throws, having changed nothing, when no installation is recorded, or
// when the kiosk user runs processes (is logged in) and `force` is not given; with `force` the
// user's session is ended first. A run after one that failed part-way finishes the job: files
// already given back and a user already deleted are passed over. Returns one line per change.
std::vector<std::string> RemoveKioskSession(const SessionRemoveOptions& options);

// The users the installations created, one name a line, kept until a removal deletes them.
inline constexpr char kCreatedUsersFile[] = "var/lib/orbeta/created-users";

}  // namespace orbeta
