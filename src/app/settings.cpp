/*
 * Loads the settings file into the global Settings record through SettingsReader, which wraps one
 * IniFile and applies each key's fallback and conversion. ReadSettings runs the section readers in
 * a fixed order: window flags and timers, presentation, security, the administrator password,
 * system, list files, language, links, then kiosk log-on and shell. Several readers compare new
 * values with those already in Settings to raise change flags. The registered SettingsHost, when
 * set, receives the timer setup and the quit request, and registry writes happen only when asked
 * to apply.
 */
#include "app/settings.h"

#include <algorithm>
#include <span>

#include "app/admin_password.h"
#include "app/settings_fields.h"
#include "language/dictionary.h"
#include "lists/list_state.h"
#include "platform/ini_file.h"
#include "platform/integer_text.h"
#include "platform/paths.h"

namespace orbeta {

TSettings Settings;
std::string SettingsFile;

namespace {

using namespace settings_fields;

// Null until SetSettingsHost; while null, the load skips the timer setup and the quit request.
SettingsHost* host = nullptr;

// Reads the keys of the settings file with the conversions of each kind of value.
class SettingsReader {
 public:
  explicit SettingsReader(const std::string& path) : ini_(path) {}

  bool Flag(const char* section, const char* key, const char* fallback) const {
    // Only the exact text "1" is true; "true", "yes" or " 1" read as false.
    return ini_.ReadString(section, key, fallback) == "1";
  }
  void Flags(std::span<const FlagKey> keys) const {
    // Writes through each entry's member pointer straight into the global Settings, in the table's
    // order.
    for (const FlagKey& flag : keys) Settings.*flag.field = Flag(flag.section, flag.key, flag.fallback);
  }
  void Texts(std::span<const TextKey> keys) const {
    for (const TextKey& text : keys) Settings.*text.field = Text(text.section, text.key, text.fallback);
  }
  std::string Text(const char* section, const char* key, const std::string& fallback = "") const {
    return ini_.ReadString(section, key, fallback);
  }
  bool Flag(const SettingKey& entry) const { return Flag(entry.section, entry.key, entry.fallback); }
  std::string Text(const SettingKey& entry) const { return Text(entry.section, entry.key, entry.fallback); }
  std::int32_t Integer(const SettingKey& entry) const {
    return Integer(entry.section, entry.key, StrToInt(entry.fallback));
  }
  std::int32_t Loose(const SettingKey& entry) const { return LooseStrToInt(Text(entry)); }
  std::int32_t Integer(const char* section, const char* key, std::int32_t fallback) const {
    return ini_.ReadInteger(section, key, fallback);
  }
  std::int32_t Loose(const char* section, const char* key, const char* fallback) const {
    return LooseStrToInt(Text(section, key, fallback));
  }
  // A strict integer: text that is not one throws, naming the key.
  std::int32_t Strict(const SettingKey& entry) const {
    const std::string text = Text(entry);
    if (auto number = ParseInteger(text)) return *number;
    throw std::invalid_argument(std::string(entry.section) + " / " + entry.key + ": '" + text +
                                "' is not a valid integer value");
  }
  std::vector<std::string> ExtList(const SettingKey& list, const SettingKey& count) const {
    // The count key's "section / key" label travels with the list, and the count comes from its
    // own key, not from the list text.
    return SplitExtList(Integer(count), Text(list), std::string(count.section) + " / " + count.key);
  }

 private:
  IniFile ini_;
};

std::int32_t ReturnHomeMilliseconds(std::int32_t minutes) {
  // Multiplied unsigned so a huge or negative count wraps instead of overflowing signed
  // arithmetic: 5 minutes gives 300000.
  const auto ms = static_cast<std::int32_t>(static_cast<std::uint32_t>(minutes) * 60000u);
  // Anything under one minute, which includes 0 and every product that wraps negative, becomes
  // 300000 ms, five minutes; 1 minute stays 60000.
  return ms < 60000 ? 300000 : ms;
}

void ConfigureTimers() {
  if (!host) return;
  // The timer runs when either return-home flag is set; both flags and the interval must already
  // be read.
  host->ConfigureReturnHomeTimer(Settings.ReturnHomeInterval, Settings.ReturnHome || Settings.ReturnHomeTimer);
  host->EnableMouseSampler(Settings.ReturnHome);
}

void ReadPresentation(const SettingsReader& in) {
  in.Flags(kGridFlags);
  // The count wraps to 8 bits; unsigned, so that the largest integer wraps too.
  Settings.VisibleLines = static_cast<std::uint8_t>(static_cast<std::uint32_t>(in.Loose(kVisibleLines)) + 1u);
  const bool gridPictos = in.Flag(kGridPictos);
  // Compared with the previous value before it is overwritten, so the sites grid is flagged only
  // on a real change.
  if (gridPictos != Settings.UseGridPictos) SitesChanged = true;
  Settings.UseGridPictos = gridPictos;
  Settings.TabPosition = static_cast<std::uint8_t>(in.Loose(kTabPosition));
  const bool tabPictos = in.Flag(kTabPictos);
  if (tabPictos != Settings.UseTabPictos) KeywordsChanged = true;
  Settings.UseTabPictos = tabPictos;
  in.Texts(kDesignTexts);
}

void ReadSecurity(const SettingsReader& in) {
  in.Flags(kSecurityFlags);
  Settings.UseWhiteList = in.Loose(kWhiteList);
  in.Texts(kSecurityTexts);
  Settings.AvailableExt = in.ExtList(kAvailableExt, kAvailableExtCount);
  Settings.ForbiddenExt = in.ExtList(kForbiddenExt, kForbiddenExtCount);
  in.Flags(kSecurityLateFlags);
  Settings.AdminIdleMinutes = in.Integer(kAdminIdleMinutes);
}

void ReadSystem(const SettingsReader& in) {
  in.Texts(kSystemTexts);
  in.Flags(kSystemFlags);
}

void ReadListFiles(const SettingsReader& in) {
  // The current list file is the fallback, so an absent key keeps it and returns below without
  // raising ListFilesChanged.
  const std::string siteFile = in.Text(kSiteFile.section, kSiteFile.key, CurrentSiteFile);
  if (siteFile == CurrentSiteFile) return;
  CurrentSiteFile = siteFile;
  // The key file swaps the last four characters for ".key": "sites.edn" becomes "sites.key"; a
  // name under four characters gives just ".key".
  CurrentKeyFile = siteFile.substr(0, siteFile.size() >= 4 ? siteFile.size() - 4 : 0) + ".key";
  ListFilesChanged = true;
}

void ReadLanguage(const SettingsReader& in) {
  in.Texts(kMailTexts);
  in.Flags(kMailFlags);
  Settings.Language = in.Integer(kLanguageKey);
  // Values outside 1..65535 stay in Settings but select no dictionary language.
  if (Settings.Language > 0 && Settings.Language <= 0xFFFF)
    Dictionary().SelectLanguage(static_cast<TLanguage>(Settings.Language));
}

void ReadLinks(const SettingsReader& in) {
  // Fails the build if the key table and the button array differ in length.
  static_assert(std::size(kLinks) == std::tuple_size_v<decltype(Settings.LinkButtons)>);
  for (std::size_t i = 0; i < Settings.LinkButtons.size(); ++i) {
    Settings.LinkButtons[i].Name = in.Text(kLinks[i].name);
    Settings.LinkButtons[i].URL = in.Text(kLinks[i].address);
  }
  for (std::size_t i = 0; i < Settings.LinkHotKeys.size(); ++i)
    Settings.LinkHotKeys[i] = static_cast<std::uint16_t>(in.Strict(kLinks[i].hotKey));
  in.Texts(kLinkLateTexts);
  Settings.UserCanChangeLanguage = in.Integer(kUserChange) == 1;
}

// Each registry write is tried on its own; a failure (typically missing rights) is ignored.
template <typename Write>
void TryRegistry(Write write) {
  try {
    write();
  } catch (const std::exception&) {
  }
}

void ReadKioskLogon(const SettingsReader& in, bool write) {
  in.Texts(kLogonTexts);
  in.Flags(kLogonFlags);
  // A read-only load fills the log-on fields but leaves the registry untouched.
  if (!write) return;
  const auto machine = reg::Root::LocalMachine;
  if (Settings.AutomaticLogin) {
    TryRegistry([&] { WriteRegValue(machine, kWinlogonKey, "AutoAdminLogon", "1", kRegString); });
    TryRegistry([&] { WriteRegValue(machine, kWinlogonKey, "DefaultUserName", Settings.KioskUserName, kRegString); });
    TryRegistry([&] { WriteRegValue(machine, kWinlogonKey, "DefaultPassword", Settings.KioskPassword, kRegString); });
  } else {
    // Turning automatic log-on off also removes the stored user name and password values.
    TryRegistry([&] { WriteRegValue(machine, kWinlogonKey, "AutoAdminLogon", "0", kRegString); });
    TryRegistry([&] { DeleteRegValue(kWinlogonKey, "DefaultUserName"); });
    TryRegistry([&] { DeleteRegValue(kWinlogonKey, "DefaultPassword"); });
  }
}

void ReadKioskShell(const SettingsReader& in, bool write) {
  in.Flags(kShellFlags);
  // With AppAsFront the program itself replaces the Windows shell; otherwise the shell is set back
  // to explorer.exe.
  const std::string shell = Settings.AppAsFront ? ProgramPath() : "explorer.exe";
  if (write) TryRegistry([&] { WriteRegValue(reg::Root::LocalMachine, kWinlogonKey, "Shell", shell, kRegString); });
  Settings.LaunchList = ParseProgramList(in.Text(kPrograms));
}

}  // namespace

void SetSettingsHost(SettingsHost* newHost) { host = newHost; }

SettingsHost* GetSettingsHost() { return host; }

std::string GetSettingsFile() { return ResolveFileName(JoinPath(WindowsDirectory(), "Orbeta.ini")); }

void ReadTitleBarFlag(const std::string& path) {
  if (!FileExists(path)) return;
  Settings.HideTitleBar = SettingsReader(path).Flag(kParams, "Title Bar", "0");
}

bool ReadSettings(const std::string& path, SettingsWrites writes) {
  const bool write = writes == SettingsWrites::Apply;
  if (!FileExists(path)) {
    if (host) host->RequestQuit(path);
    return false;
  }
  const SettingsReader in(path);
  in.Flags(kWindowFlags);
  Settings.ReturnHomeInterval = ReturnHomeMilliseconds(in.Integer(kReturnHomeMinutes));
  Settings.WarnBeforeReturnHome =
      std::clamp(in.Integer(kWarnBeforeReturnHome), kWarnBeforeReturnHome.min, kWarnBeforeReturnHome.max);
  ConfigureTimers();
  ReadPresentation(in);
  ReadSecurity(in);
  // Security off forces administration mode on; nothing here turns it back off.
  if (Settings.SecurityOff) AdminMode = true;
  // Only an applying load may store the default password when none is stored.
  LoadAdminPassword(write ? PasswordStore::StoreDefault : PasswordStore::ReadOnly);
  ReadSystem(in);
  ReadListFiles(in);
  ReadLanguage(in);
  ReadLinks(in);
  ReadKioskLogon(in, write);
  ReadKioskShell(in, write);
  return true;
}

}  // namespace orbeta
