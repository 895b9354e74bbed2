#include "admin/settings_model.h"

#include <strings.h>

#include <exception>

#include "app/admin_password.h"
#include "admin/settings_texts.h"
#include "app/settings.h"
#include "app/settings_helpers.h"
#include "app/steps_then_lock.h"
#include "language/dictionary.h"
#include "language/message_texts.h"
#include "lists/list_state.h"
#include "platform/codepage.h"
#include "platform/integer_text.h"

namespace orbeta {
namespace {

enum class Kind { Flag, IntegerFlag, Integer, LooseInteger, Text, TabPosition, WhiteList, Programs };

struct Row {
  const char* name;
  Kind kind;
  const char* section;
  const char* key;
  const char* absent;  // what the kiosk uses while the key is absent
};

constexpr char kParams[] = "Navigator Params", kDesign[] = "Navigator Design", kSecurity[] = "Security",
               kSystem[] = "System", kLanguage[] = "Language", kUrls[] = "URLS", kKiosk[] = "Kiosk mode";

// Every bound control, in load order: the pages from first to last.
constexpr Row kRows[] = {
    // Navigator
    {"IniHideTitle", Kind::Flag, kParams, "Title Bar", "0"},
    {"IniStatusBar", Kind::Flag, kParams, "Status Bar", "0"},
    {"IniURLSbar", Kind::Flag, kParams, "URLS Bar", "0"},
    {"IniTabBar", Kind::Flag, kParams, "TAB Bar", "0"},
    {"IniTabAuto", Kind::Flag, kParams, "TAB Auto", "0"},
    {"IniToolbar", Kind::Flag, kParams, "Toolbar", "0"},
    {"IniNewWindow", Kind::Flag, kParams, "New Window", "1"},
    {"IniReturnHome", Kind::Flag, kParams, "Return Home", "1"},
    {"ini_logout", Kind::Flag, kParams, "Can Logout", "0"},
    {"IniPrint", Kind::Flag, kParams, "Can Print", "1"},
    {"IniMail", Kind::Flag, kParams, "Can Mail", "1"},
    {"IniRefresh", Kind::Flag, kParams, "Can Refresh", "1"},
    {"iniBackForward", Kind::Flag, kParams, "Can Back/Forward", "1"},
    {"ini_btnprograms", Kind::Flag, kParams, "Can Launch Programs", "0"},
    {"IniTabPosition", Kind::TabPosition, kParams, "TAB Position", "1"},
    {"IniReturnHome2", Kind::Flag, kParams, "Return Home Timer", "1"},
    {"ied_time", Kind::Integer, kParams, "Return Home Minutes", "1"},
    {"IniMonitorPower", Kind::Flag, kParams, "Monitor Power", "0"},
    {"IniClearSession", Kind::Flag, kParams, "Clear Session", "1"},
    {"Hide_CType", Kind::Flag, kParams, "Type column", "1"},
    {"Hide_CNotes", Kind::Flag, kParams, "Notes Column", "0"},
    {"Hide_CURL", Kind::Flag, kParams, "URL column", "1"},
    {"IniNBLines", Kind::LooseInteger, kParams, "NB Lines", "8"},
    // Design
    {"Backgrnd", Kind::Text, kDesign, "Background", ""},
    {"Anim", Kind::Text, kDesign, "Movie", ""},
    {"IniUsebuttons", Kind::Flag, kDesign, "Use Buttons", "0"},
    {"IniTabPictos", Kind::Flag, kDesign, "Use Tab Pictos", "0"},
    {"IniGridPictos", Kind::Flag, kDesign, "Use Grid Pictos", "0"},
    {"IniPictosFile", Kind::Text, kDesign, "PictosFilename", ""},
    // URLs
    {"blank", Kind::Text, kUrls, "Blank", ""},
    {"IniEdit1", Kind::Text, kUrls, "Button01 Name", ""},
    {"IniEdit2", Kind::Text, kUrls, "Button01 URL", ""},
    {"IniEdit3", Kind::Text, kUrls, "Button02 Name", ""},
    {"IniEdit4", Kind::Text, kUrls, "Button02 URL", ""},
    {"IniEdit5", Kind::Text, kUrls, "Button03 Name", ""},
    {"IniEdit6", Kind::Text, kUrls, "Button03 URL", ""},
    {"IniEdit7", Kind::Text, kUrls, "Button04 Name", ""},
    {"IniEdit8", Kind::Text, kUrls, "Button04 URL", ""},
    {"IniEdit9", Kind::Text, kUrls, "Button05 Name", ""},
    {"IniEdit10", Kind::Text, kUrls, "Button05 URL", ""},
    {"hk1ini", Kind::Integer, kUrls, "hk1", "114"},
    {"hk2ini", Kind::Integer, kUrls, "hk2", "115"},
    {"hk3ini", Kind::Integer, kUrls, "hk3", "116"},
    {"hk4ini", Kind::Integer, kUrls, "hk4", "117"},
    {"hk5ini", Kind::Integer, kUrls, "hk5", "118"},
    {"IniNavControl", Kind::Flag, kUrls, "Use control level of navigation", "0"},
    {"IniNavLevel", Kind::Integer, kUrls, "Maximum level of navigation", "3"},
    // Security
    {"IniSecurityOFF", Kind::Flag, kSecurity, "Security OFF", "1"},
    {"IniControlOFF", Kind::Flag, kSecurity, "Site Control OFF", "1"},
    {"IniHotKey", Kind::Flag, kSecurity, "HotKey", "1"},
    {"IniMailTo", Kind::Flag, kSecurity, "Use MailTo", "1"},
    {"IniFTP", Kind::Flag, kSecurity, "Use FTP", "1"},
    {"Onlinevalidate", Kind::Flag, kSecurity, "ValidateOnLine", "1"},
    {"rdWhiteList", Kind::WhiteList, kSecurity, "UseWhiteList", "1"},
    {"IniValidationServer", Kind::Text, kSecurity, "ValidationServer", ""},
    {"ini_nodesktop", Kind::Flag, kKiosk, "NoDesktop", "1"},
    {"ini_nostartbutton", Kind::Flag, kKiosk, "NoStartButton", "1"},
    {"ini_notasktray", Kind::Flag, kKiosk, "NoTaskTray", "1"},
    {"ini_notasklinks", Kind::Flag, kKiosk, "NoTaskLinks", "1"},
    {"ini_notaskbar", Kind::Flag, kKiosk, "NoTaskBar", "1"},
    {"ini_noalttab", Kind::Flag, kKiosk, "NoAltTab", "1"},
    {"availableExtIni", Kind::Text, kSecurity, "AvailableExt", ".pdf;.doc;.xls;.ppt;.pps;.exe"},
    {"forbiddenExtIni", Kind::Text, kSecurity, "ForbiddenExt", ""},
    {"availableExtCountIni", Kind::Integer, kSecurity, "AvailableExtCount", "6"},
    {"forbiddenExtCountIni", Kind::Integer, kSecurity, "ForbiddenExtCount", "0"},
    {"ini_allowavailable", Kind::Flag, kSecurity, "AllowOnlyAvailable", "0"},
    {"IniAdminIdle", Kind::Integer, kSecurity, "Administration Idle Minutes", "10"},
    // System
    {"Appname", Kind::Text, kSystem, "Application Name", "Orbeta"},
    {"IconFileName", Kind::Text, kSystem, "Icon", ""},
    {"config", Kind::Text, "Orbeta", "IniPath", "Orbeta.INI"},
    {"IniSitesFile", Kind::Text, kSystem, "SiteFileName", ""},  // absent: the list file in use
    {"IniAutosave", Kind::Flag, kSystem, "AutoSave", "0"},
    {"iniRemoteSitesFile", Kind::Flag, kSystem, "Use RemoteSitesFile", "0"},
    {"iniSitesFileURL", Kind::Text, kSystem, "RemoteSiteFileURL", "http://lists.orbeta.example/orbeta/orbeta.edn"},
    {"iniKeysFileURL", Kind::Text, kSystem, "RemoteKeyFileURL", "http://lists.orbeta.example/orbeta/orbeta.key"},
    {"iniDownloadUser", Kind::Text, kSystem, "Download UserName", ""},
    {"iniDownloadPassword", Kind::Text, kSystem, "Download Password", ""},
    {"iniUseProxy", Kind::Flag, kSystem, "Use Proxy", "0"},
    {"iniProxyName", Kind::Text, kSystem, "Proxy Name", ""},
    {"iniProxyPort", Kind::Text, kSystem, "Proxy Port", ""},
    {"IniMailer", Kind::Text, kSystem, "Mailer", ""},
    {"ini_use_single_mail_cfg", Kind::Flag, kSystem, "UseSingleMailConfig", "1"},
    // Language
    {"IniUserLng", Kind::IntegerFlag, kLanguage, "User Change", "1"},
    {"IniLanguage", Kind::Integer, kLanguage, "Language", "2"},
    {"IniCurrentLanguage", Kind::Integer, kLanguage, "CurrentLanguage", "1"},
    // Kiosk mode
    {"ini_automaticlogin", Kind::Flag, kKiosk, "Automatic Login", "0"},
    {"ini_username", Kind::Text, kKiosk, "Username Kiosk", "orbeta"},
    {"ini_password", Kind::Text, kKiosk, "Password Kiosk", "tulmar"},
    {"Ini_appasfront", Kind::Flag, kKiosk, "AppAsFront", "0"},
    {"ini_gridprograms", Kind::Programs, kKiosk, "ProgramsToLaunched", ""},
};

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

Enabling ComputeEnabling(const EnablingInput& in) {
  Enabling out;
  out.urlsBar = !in.hideToolbar;
  out.tabOptions = !in.hideTabBar;
  out.securityOptions = !in.securityOff;
  out.onlineValidation = !in.securityOff && !in.siteControlOff;
  out.remoteUrls = in.remoteSitesFile;
  out.kioskLogon = in.automaticLogin;
  return out;
}

std::uint16_t HotKeyFieldCode(std::uint16_t virtualKey, bool, bool, bool) {
  // A combination with a modifier never fires, so the field keeps the key alone.
  return static_cast<std::uint16_t>(virtualKey & 0xFF);
}

int PasswordRefusal(const std::string& password, const std::string& confirm) {
  if (password.empty()) return text::kPasswordEmpty;
  if (password != confirm) return text::kPasswordMismatch;
  const std::string stored = Utf8ToCp1252(password);
  if (stored.size() > 255 || Cp1252ToUtf8(stored) != password) return text::kPasswordUntypable;
  return 0;
}

template <typename T, typename... Args>
T& SettingsModel::Add(Args&&... args) {
  auto control = std::make_unique<T>(std::forward<Args>(args)...);
  T& added = *control;
  controls_.push_back(std::move(control));
  added.SetSource(&source_);
  return added;
}

SettingsModel::SettingsModel(const std::string& settingsFile) : extensions_(CurrentExtensionLists()) {
  source_.SetFileName(settingsFile);
  BuildControls();
  ConnectReactions();
  for (std::size_t i = 0; i < hotKeys.size(); ++i) hotKeys[i] = Settings.LinkHotKeys[i];
  password = confirm = Cp1252ToUtf8(AdminPassword);
}

SettingsModel::~SettingsModel() = default;

void SettingsModel::BuildControls() {
  for (const Row& row : kRows) {
    switch (row.kind) {
      case Kind::Flag:
      case Kind::IntegerFlag:
        Add<FlagControl>(row.name, row.section, row.key, row.absent[0] == '1',
                         row.kind == Kind::Flag ? FlagTruth::TextIsOne : FlagTruth::IntegerIsOne);
        break;
      case Kind::Integer:
      case Kind::LooseInteger:
        Add<IntegerControl>(row.name, row.section, row.key, StrToInt(row.absent),
                            row.kind == Kind::Integer ? IntegerRead::Strict : IntegerRead::Loose);
        break;
      case Kind::Text:
        Add<TextControl>(row.name, row.section, row.key, row.absent);
        break;
      case Kind::TabPosition:  // top 0, bottom 1; any number but 1 puts the tabs on top
        Add<RadioGroupControl>(row.name, row.section, row.key, std::vector<std::int32_t>{0, 1}, 1, IntegerRead::Loose);
        break;
      case Kind::WhiteList:  // white 1, black 0
        Add<RadioGroupControl>(row.name, row.section, row.key, std::vector<std::int32_t>{1, 0}, 1, IntegerRead::Loose);
        break;
      case Kind::Programs:
        Add<GridControl>(row.name, row.section, row.key, kProgramRows, 2);
        break;
    }
  }
  Text("IniSitesFile").SetAbsent(CurrentSiteFile);
}

BoundControl& SettingsModel::Control(std::string_view name) const {
  for (const auto& control : controls_)
    if (SameName(control->Name(), name)) return *control;
  throw std::out_of_range("no settings control " + std::string(name));
}

FlagControl& SettingsModel::Flag(std::string_view name) const { return dynamic_cast<FlagControl&>(Control(name)); }
TextControl& SettingsModel::Text(std::string_view name) const { return dynamic_cast<TextControl&>(Control(name)); }
RadioGroupControl& SettingsModel::Radio(std::string_view name) const {
  return dynamic_cast<RadioGroupControl&>(Control(name));
}
GridControl& SettingsModel::Programs() const { return dynamic_cast<GridControl&>(Control("ini_gridprograms")); }

void SettingsModel::ConnectReactions() {
  // "Return Home" and "Return Home Timer" exclude each other; the box loaded later wins.
  FlagControl& home = Flag("IniReturnHome");
  FlagControl& timer = Flag("IniReturnHome2");
  home.Observe([&home, &timer] {
    if (home.Checked()) timer.SetChecked(false);
  });
  timer.Observe([&home, &timer] {
    if (timer.Checked()) home.SetChecked(false);
  });
  for (const char* name :
       {"IniToolbar", "IniTabBar", "IniSecurityOFF", "IniControlOFF", "iniRemoteSitesFile", "ini_automaticlogin"})
    Flag(name).Observe([this] {
      if (OnEnablingChanged) OnEnablingChanged();
    });
}

Enabling SettingsModel::CurrentEnabling() const {
  return ComputeEnabling({Flag("IniToolbar").Checked(), Flag("IniTabBar").Checked(), Flag("IniSecurityOFF").Checked(),
                          Flag("IniControlOFF").Checked(), Flag("iniRemoteSitesFile").Checked(),
                          Flag("ini_automaticlogin").Checked()});
}

void SettingsModel::Load() { source_.Refresh(); }

bool SettingsModel::PasswordEdited(const std::string& text) {
  password = text;
  if (Utf8ToCp1252(text) == AdminPassword && Cp1252ToUtf8(AdminPassword) == text) return false;
  confirm.clear();
  return true;
}

void SettingsModel::ApplyLanguageChoice() {
  if (!chosenLanguage || *chosenLanguage == Settings.Language) return;
  Text("IniLanguage").EditText(std::to_string(*chosenLanguage));
  Text("IniCurrentLanguage").EditText(std::to_string(*chosenLanguage));
}

int SettingsModel::StartLanguage() {
  ApplyLanguageChoice();
  return ParseInteger(Text("IniLanguage").Text()).value_or(0);
}

void SettingsModel::LanguagesRenumbered(int inUse, int start) {
  chosenLanguage.reset();
  for (const auto& [name, language] : {std::pair{"IniLanguage", start}, std::pair{"IniCurrentLanguage", inUse}})
    if (ParseInteger(Text(name).Text()) != language) Text(name).EditText(std::to_string(language));
}

// A language number the dictionary lacks would start the kiosk in no language at all.
void SettingsModel::KeepLanguagesThatExist() {
  const int count = Dictionary().LanguageCount();
  if (count < 1 || Settings.Language < 1 || Settings.Language > count) return;
  for (const char* name : {"IniLanguage", "IniCurrentLanguage"}) {
    const auto language = ParseInteger(Text(name).Text());
    if (language && (*language < 1 || *language > count)) Text(name).EditText(std::to_string(Settings.Language));
  }
}

void SettingsModel::SetExtensions(const ExtensionLists& lists) {
  extensions_ = lists;
  Text("availableExtIni").EditText(JoinExtList(lists.available));
  Text("forbiddenExtIni").EditText(JoinExtList(lists.forbidden));
  Text("availableExtCountIni").EditText(std::to_string(lists.available.size()));
  Text("forbiddenExtCountIni").EditText(std::to_string(lists.forbidden.size()));
  Flag("ini_allowavailable").SetChecked(lists.allowOnlyAvailable);
}

int SettingsModel::AddProgram(const std::string& name, const std::string& path) {
  if (name.empty() || path.empty()) return text::kEnterProgram;
  if (name.find(',') != std::string::npos || path.find(',') != std::string::npos) return text::kProgramComma;
  GridControl& grid = Programs();
  grid.EditCell(currentProgramRow, 0, name);
  grid.EditCell(currentProgramRow, 1, path);
  if (currentProgramRow < kProgramRows - 2) ++currentProgramRow;
  return 0;
}

void SettingsModel::RemoveProgram() {
  Programs().EditCell(currentProgramRow, 0, "");
  Programs().EditCell(currentProgramRow, 1, "");
}

void SettingsModel::Confirm(SettingsApplyHost& host) {
  for (std::size_t i = 0; i < hotKeys.size(); ++i)
    Text("hk" + std::to_string(i + 1) + "ini").SetText(std::to_string(hotKeys[i]));
  ApplyLanguageChoice();
  KeepLanguagesThatExist();
  try {
    source_.Save();
  } catch (const std::exception&) {
    throw std::runtime_error(FailureText(text::kSettingsNotWritten, SettingsFile, CurrentFailureReason()));
  }
  // ApplySettings applies the lock state last; after a failure the lock state alone.
  RunStepsThenLock(
      {[this] {
         StoreAdminPassword(Utf8ToCp1252(password));
         ReadSettings(SettingsFile);
       },
       [] {
         if (!Settings.SecurityOff) AdminMode = false;
       },
       [&host] { host.ApplySettings(); }},
      [&host] { host.ApplyLockState(); }, LockAfter::Failure);
}

}  // namespace orbeta
