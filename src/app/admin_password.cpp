#include "app/admin_password.h"

#include "platform/crypt32.h"
#include "app/settings.h"
#include "platform/registry.h"

namespace orbeta {

bool AdminMode = false;
std::string AdminPassword;

namespace {

void WriteEnciphered(reg::Key& key, const std::string& password) {
  key.WriteString(kPasswordValue, Crypt32::Encrypt(password));
}

// No password is stored: the default one holds and the kiosk is locked.
void UseDefaultPassword() {
  AdminPassword = kDefaultAdminPassword;
  Settings.SecurityOff = false;
  AdminMode = false;
}

}  // namespace

bool IsUnlocked() { return AdminMode || Settings.SecurityOff; }

bool UsesDefaultAdminPassword() { return AdminPassword == kDefaultAdminPassword; }

void LoadAdminPassword(PasswordStore store) {
  const bool storeDefault = store == PasswordStore::StoreDefault;
  reg::Key key;
  const long opened = reg::Key::Open(reg::Root::CurrentUser, kPasswordKey, false, key);
  if (opened == reg::kFileNotFound) {
    // A fresh machine has no key yet: it must not start unlocked.
    UseDefaultPassword();
    if (storeDefault) StoreAdminPassword(AdminPassword);
    return;
  }
  if (opened != reg::kSuccess) {
    // The store cannot be read: keep what is known, but an empty entry must never unlock.
    if (AdminPassword.empty()) AdminPassword = kDefaultAdminPassword;
    return;
  }
  std::string stored;
  const long read = key.ReadString(kPasswordValue, stored);
  if (read == reg::kSuccess && !stored.empty()) {
    AdminPassword = Crypt32::Decrypt(stored);
  } else {
    // Nothing usable is stored (a value of another type included): an empty password would
    // unlock the kiosk with an empty entry.
    UseDefaultPassword();
    if (storeDefault) WriteEnciphered(key, AdminPassword);
  }
  key.Close();
}

void StoreAdminPassword(const std::string& password) {
  reg::Key key;
  if (reg::Key::Open(reg::Root::CurrentUser, kPasswordKey, true, key) == reg::kSuccess) WriteEnciphered(key, password);
}

}  // namespace orbeta
