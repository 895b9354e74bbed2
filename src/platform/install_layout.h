// Where the kiosk keeps what it reads and what it writes, in a build folder or installed.
//
// Run from its build folder, the kiosk keeps everything in its program folder. Installed, the
// program folder is "<prefix>/lib/orbeta", which nobody writes to: what the kiosk writes (visit
// log, downloaded lists, downloads) goes to the user's state folder, and a user without settings
// starts from the default configuration "<etc>/orbeta" (/etc/orbeta for the prefix /usr).
#pragma once

#include <string>
#include <string_view>

namespace orbeta {

// The installation prefix ("/usr") when the program folder is "<prefix>/lib/orbeta"; empty when
// the kiosk runs from elsewhere (a build folder).
std::string InstalledPrefix();

// $ORBETA_STATE when set; installed, $XDG_STATE_HOME/orbeta (default ~/.local/state/orbeta),
// made on first call; otherwise the program folder. No trailing "/".
std::string StateDirectory();

// The default configuration of an installed kiosk: "/etc/orbeta" beside the prefix "/usr"
// ("ROOT/etc/orbeta" for "ROOT/usr"), "<prefix>/etc/orbeta" for other prefixes. Empty when the
// kiosk does not run installed.
std::string DefaultConfigurationDirectory();

// The kiosk's working folder, where names without a folder in its settings (the site list's)
// are found and saved: the program folder, or installed, the Windows directory.
std::string WorkingDirectory();

// When the Windows directory has no settings file and a default configuration exists, copies
// the files at the top of the default configuration into it (made if needed). True when it
// copied; a failure leaves the settings file missing, as it was.
bool SeedWindowsDirectory();

// The kiosk's own local pages, "orbeta://NAME/PATH", live in "pages/NAME/PATH" of the program
// folder ("PATH" empty or ending in "/" means its "index.html"). The file for an address, or
// empty when the address is not one of them or would leave the pages folder.
std::string LocalPageFile(std::string_view address);

inline constexpr char kLocalPageScheme[] = "orbeta";

}  // namespace orbeta
