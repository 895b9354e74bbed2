// The administrator password, its store in the registry, and the administration mode.
#pragma once

#include <string>

namespace orbeta {

extern bool AdminMode;             // the administrator unlocked the kiosk in this run
extern std::string AdminPassword;  // in plain text; empty until loaded

inline constexpr char kDefaultAdminPassword[] = "tulmar";
inline constexpr char kPasswordKey[] = "Orbeta";  // under the current-user root
inline constexpr char kPasswordValue[] = "Data";

// Shown to the administrator and logged at start while the default password is in force.
inline constexpr char kDefaultPasswordWarning[] =
    "The administrator password is still the default one, which anyone can look up: "
    "set your own with \"orbeta-admin password set\".";

// True while the administrator password is the default one.
bool UsesDefaultAdminPassword();

// Unlocked: the administrator unlocked the kiosk, or the settings switch security off.
bool IsUnlocked();

// Whether LoadAdminPassword may store the default password; a checking tool only reads.
enum class PasswordStore { StoreDefault, ReadOnly };

// Reads the enciphered password into AdminPassword. When none is stored (no value, an empty
// value, a value that is not text, or no key at all) the default password holds (and is
// stored) and the kiosk is locked: SecurityOff and AdminMode become false. Registry errors
// are never reported.
void LoadAdminPassword(PasswordStore store = PasswordStore::StoreDefault);

// Stores the encryption of `password`, creating the key; errors are ignored.
void StoreAdminPassword(const std::string& password);

}  // namespace orbeta
