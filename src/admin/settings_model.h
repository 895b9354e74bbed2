// The settings dialog without its window: every control bound to the settings file, the rules
// that enable them, the Return Home exclusion, the hot-key fields, the program list, the
// password checks and what OK does.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "admin/bound_controls.h"
#include "admin/extension_lists.h"
#include "admin/settings_apply_host.h"

namespace orbeta {

// Which controls are enabled, from the states of the boxes they depend on.
struct EnablingInput {
  bool hideToolbar = false;
  bool hideTabBar = false;
  bool securityOff = false;
  bool siteControlOff = false;
  bool remoteSitesFile = false;
  bool automaticLogin = false;
};
struct Enabling {
  bool urlsBar = true;           // IniURLSbar
  bool tabOptions = true;        // IniTabAuto, IniTabTop, IniTabBottom
  bool securityOptions = true;   // IniControlOFF, IniMailTo, IniFTP, IniHotKey and the six environment boxes
  bool onlineValidation = true;  // Onlinevalidate, rdWhite, rdBlack
  bool remoteUrls = true;        // iniSitesFileURL, iniKeysFileURL and their labels
  bool kioskLogon = true;        // ini_username, ini_password
  bool operator==(const Enabling&) const = default;
};
Enabling ComputeEnabling(const EnablingInput& in);

// The hot-key fields: virtual-key code + 8192 Shift + 16384 Ctrl + 32768 Alt. The kiosk
// compares link keys with plain keys, so every field replaces a combination with a modifier
// by the key alone; codes with modifier bits from the file are shown and kept until changed.
inline constexpr std::uint16_t kHotKeyShift = 8192, kHotKeyCtrl = 16384, kHotKeyAlt = 32768;
std::uint16_t HotKeyFieldCode(std::uint16_t virtualKey, bool shift, bool ctrl, bool alt);

// The checks of OK, in order; the dictionary text of the warning, 0 when accepted.
// Passwords are the entries' UTF-8; the password dialog takes at most 255 characters of
// Windows-1252, so a longer one or one it cannot take is refused.
int PasswordRefusal(const std::string& password, const std::string& confirm);

class SettingsModel {
 public:
  static constexpr int kProgramRows = 10;

  // Controls bound to `settingsFile`, not loaded yet.
  explicit SettingsModel(const std::string& settingsFile);
  ~SettingsModel();

  BindingSource& Source() { return source_; }
  // Loads every control in table order; each change runs its reaction.
  void Load();

  BoundControl& Control(std::string_view name) const;
  FlagControl& Flag(std::string_view name) const;
  TextControl& Text(std::string_view name) const;  // texts and integers
  RadioGroupControl& Radio(std::string_view name) const;
  GridControl& Programs() const;
  const std::vector<std::unique_ptr<BoundControl>>& Controls() const { return controls_; }

  Enabling CurrentEnabling() const;
  // Runs after a change that may change the enabling.
  std::function<void()> OnEnablingChanged;

  // The five hot-key fields, set from the kiosk's link keys.
  std::array<std::uint16_t, 5> hotKeys{};

  // The password entries (UTF-8), both the administrator password at first.
  std::string password, confirm;
  // The password entry changed: true when the confirmation must be emptied and enabled.
  bool PasswordEdited(const std::string& text);

  // The language chosen in the list; written into both language fields when it differs
  // from the language in use (on leaving the list, and at OK).
  std::optional<int> chosenLanguage;
  void ApplyLanguageChoice();
  // The language the file starts the kiosk in, the choice in the list included; 0 when the
  // field holds no number.
  int StartLanguage();
  // The languages editor deleted a language below the language in use or the start language:
  // "CurrentLanguage" takes the new number of the one in use, "Language" that of the start
  // language, and the choice in the list (already in the start language) is dropped.
  void LanguagesRenumbered(int inUse, int start);

  // The extension lists as the dialog will write them.
  const ExtensionLists& Extensions() const { return extensions_; }
  void SetExtensions(const ExtensionLists& lists);

  // The program list: the current row, Add and Remove. Add gives the dictionary text to show
  // when it refuses (empty name or path, or a comma in either).
  int currentProgramRow = 0;
  int AddProgram(const std::string& name, const std::string& path);
  void RemoveProgram();

  // What OK would change in the file, as the kiosk reads it: "Key: before -> after" for each
  // key whose value would read otherwise (an absent key reads as its default), in the file's
  // Windows-1252; passwords and the program list by their key alone.
  std::vector<std::string> PendingChanges() const;

  // OK once the passwords passed: writes the hot keys and the language (one the dictionary
  // has: a number it lacks gives way to the language in use), saves every control
  // in one write, stores the password, reads the settings again, locks unless security is off,
  // and applies through the host. A failure to write leaves everything as it was and throws; a
  // failure after it still applies the lock state, then throws.
  void Confirm(SettingsApplyHost& host);

 private:
  template <typename T, typename... Args>
  T& Add(Args&&... args);
  void BuildControls();
  void ConnectReactions();
  void KeepLanguagesThatExist();

  BindingSource source_;
  std::vector<std::unique_ptr<BoundControl>> controls_;
  ExtensionLists extensions_;
};

}  // namespace orbeta
