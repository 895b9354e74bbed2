// Every key of the settings file, described once: where it is, what the kiosk uses while it is
// absent, what kind of value it holds (with its range or allowed values), the settings
// dialog's control bound to it, and for the settings read as they stand (a flag, "1" is true,
// or a text) the field it fills and the name the settings report gives it. The reader, the
// report, the settings dialog and the command line's checks all go through these tables.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings.h"

namespace orbeta::settings_fields {

inline constexpr char kParams[] = "Navigator Params";
inline constexpr char kDesign[] = "Navigator Design";
inline constexpr char kSecurity[] = "Security";
inline constexpr char kSystem[] = "System";
inline constexpr char kLanguage[] = "Language";
inline constexpr char kUrls[] = "URLS";
inline constexpr char kKiosk[] = "Kiosk mode";
inline constexpr char kDialogState[] = "Orbeta";

enum class ValueKind : std::uint8_t {
  Flag,           // "1" is true, anything else false
  IntegerFlag,    // the integer 1 is true
  Integer,        // a decimal or "0x" hexadecimal integer within [min, max]
  LooseInteger,   // read as far as it is numeric; written within [min, max]
  Choice,         // one of `allowed`, integers in the order the dialog offers them
  Text,           // any text the file can hold
  Secret,         // a text the windows never show (a password)
  File,           // a file name; empty: none
  Address,        // a web address; empty: none
  ExtensionList,  // extensions joined by ";"
  ProgramList,    // name,path pairs joined by ","
};

struct SettingKey {
  const char* section;
  const char* key;
  const char* fallback;  // what the kiosk uses while the key is absent
  ValueKind kind;
  const char* control = nullptr;  // the settings dialog's control; none when the dialog has none
  std::int32_t min = 0, max = 0;  // integers
  const char* allowed = nullptr;  // choices: "0,1"
};

struct FlagKey {
  const char* section;
  const char* key;
  const char* fallback;
  bool TSettings::*field;
  const char* name;
  const char* control = nullptr;
  constexpr SettingKey AsKey() const { return {section, key, fallback, ValueKind::Flag, control}; }
};

struct TextKey {
  const char* section;
  const char* key;
  const char* fallback;
  std::string TSettings::*field;
  const char* name;
  const char* control = nullptr;
  ValueKind kind = ValueKind::Text;
  constexpr SettingKey AsKey() const { return {section, key, fallback, kind, control}; }
};

// In the order the settings load reads them.
inline constexpr FlagKey kWindowFlags[] = {
    {kParams, "Toolbar", "0", &TSettings::HideToolbar, "HideToolbar", "IniToolbar"},
    {kParams, "Status Bar", "0", &TSettings::HideStatusBar, "HideStatusBar", "IniStatusBar"},
    {kParams, "Title Bar", "0", &TSettings::HideTitleBar, "HideTitleBar", "IniHideTitle"},
    {kParams, "URLS Bar", "0", &TSettings::HideUrlBar, "HideUrlBar", "IniURLSbar"},
    {kParams, "TAB Bar", "0", &TSettings::HideTabBar, "HideTabBar", "IniTabBar"},
    {kParams, "TAB Auto", "0", &TSettings::AutoHideTabs, "AutoHideTabs", "IniTabAuto"},
    {kParams, "Can Print", "1", &TSettings::CanPrint, "CanPrint", "IniPrint"},
    {kParams, "Can Mail", "1", &TSettings::CanMail, "CanMail", "IniMail"},
    {kParams, "Can Refresh", "1", &TSettings::CanRefresh, "CanRefresh", "IniRefresh"},
    {kParams, "Return Home", "1", &TSettings::ReturnHome, "ReturnHome", "IniReturnHome"},
    {kParams, "Return Home Timer", "1", &TSettings::ReturnHomeTimer, "ReturnHomeTimer", "IniReturnHome2"},
    {kParams, "New Window", "1", &TSettings::UserCanQuit, "UserCanQuit", "IniNewWindow"},
    {kParams, "Monitor Power", "0", &TSettings::MonitorPower, "MonitorPower", "IniMonitorPower"},
    {kParams, "Can Logout", "0", &TSettings::CanLogout, "CanLogout", "ini_logout"},
    {kParams, "Can Launch Programs", "0", &TSettings::CanLaunchPrograms, "CanLaunchPrograms", "ini_btnprograms"},
    {kParams, "Clear Session", "1", &TSettings::ClearSession, "ClearSession", "IniClearSession"},
    {kParams, "Zoom Buttons", "0", &TSettings::ZoomButtons, "ZoomButtons", "iniZoomButtons"},
};

inline constexpr FlagKey kGridFlags[] = {
    {kParams, "Can Back/Forward", "1", &TSettings::CanBackForward, "CanBackForward", "iniBackForward"},
    {kParams, "Type column", "1", &TSettings::HideTypeColumn, "HideTypeColumn", "Hide_CType"},
    {kParams, "Notes column", "0", &TSettings::HideNotesColumn, "HideNotesColumn", "Hide_CNotes"},
    {kParams, "URL column", "1", &TSettings::HideUrlColumn, "HideUrlColumn", "Hide_CURL"},
    {kDesign, "Use Buttons", "0", &TSettings::UseButtons, "UseButtons", "IniUsebuttons"},
};

inline constexpr TextKey kDesignTexts[] = {
    {kDesign, "Background", "", &TSettings::BackgroundFile, "BackgroundFile", "Backgrnd", ValueKind::File},
    {kDesign, "Movie", "", &TSettings::MovieFile, "MovieFile", "Anim", ValueKind::File},
};

inline constexpr FlagKey kSecurityFlags[] = {
    {kSecurity, "Site Control OFF", "1", &TSettings::SiteControlOff, "SiteControlOff", "IniControlOFF"},
    {kSecurity, "Security OFF", "1", &TSettings::SecurityOff, "SecurityOff", "IniSecurityOFF"},
    {kSecurity, "Use MailTo", "1", &TSettings::UseMailTo, "UseMailTo", "IniMailTo"},
    {kSecurity, "Use FTP", "1", &TSettings::UseFtp, "UseFtp", "IniFTP"},
    {kSecurity, "HotKey", "1", &TSettings::HotKeyUnlock, "HotKeyUnlock", "IniHotKey"},
    {kSecurity, "ValidateOnLine", "1", &TSettings::ValidateOnLine, "ValidateOnLine", "Onlinevalidate"},
    {kSecurity, "Strict Site Rules", "0", &TSettings::StrictSiteRules, "StrictSiteRules"},
};

// Read after the extension lists, whose counts may be refused.
inline constexpr FlagKey kSecurityLateFlags[] = {
    {kSecurity, "AllowOnlyAvailable", "0", &TSettings::AllowOnlyAvailable, "AllowOnlyAvailable", "ini_allowavailable"},
};

inline constexpr TextKey kSecurityTexts[] = {
    {kSecurity, "ValidationServer", "", &TSettings::ValidationServer, "ValidationServer", "IniValidationServer",
     ValueKind::Address},
};

inline constexpr TextKey kSystemTexts[] = {
    {kSystem, "Application Name", "Orbeta", &TSettings::ApplicationName, "ApplicationName", "Appname"},
    {kSystem, "Icon", "", &TSettings::IconFile, "IconFile", "IconFileName", ValueKind::File},
    {kSystem, "RemoteSiteFileURL", "http://lists.orbeta.example/orbeta/orbeta.edn", &TSettings::RemoteSiteFileURL,
     "RemoteSiteFileURL", "iniSitesFileURL", ValueKind::Address},
    {kSystem, "RemoteKeyFileURL", "http://lists.orbeta.example/orbeta/orbeta.key", &TSettings::RemoteKeyFileURL,
     "RemoteKeyFileURL", "iniKeysFileURL", ValueKind::Address},
    {kSystem, "Download UserName", "", &TSettings::DownloadUserName, "DownloadUserName", "iniDownloadUser"},
    {kSystem, "Download Password", "", &TSettings::DownloadPassword, "DownloadPassword", "iniDownloadPassword",
     ValueKind::Secret},
    {kSystem, "Proxy Name", "", &TSettings::ProxyName, "ProxyName", "iniProxyName"},
    {kSystem, "Proxy Port", "", &TSettings::ProxyPort, "ProxyPort", "iniProxyPort"},
    {kSystem, "Metrics File", "", &TSettings::MetricsFile, "MetricsFile", "iniMetricsFile", ValueKind::File},
};

inline constexpr FlagKey kSystemFlags[] = {
    {kSystem, "AutoSave", "0", &TSettings::AutoSave, "AutoSave", "IniAutosave"},
    {kSystem, "Use Proxy", "0", &TSettings::UseProxy, "UseProxy", "iniUseProxy"},
    {kSystem, "Use RemoteSitesFile", "0", &TSettings::UseRemoteSitesFile, "UseRemoteSitesFile", "iniRemoteSitesFile"},
};

inline constexpr TextKey kMailTexts[] = {
    {kSystem, "Mailer", "", &TSettings::Mailer, "Mailer", "IniMailer"},
    {kDesign, "PictosFileName", "", &TSettings::PictosFileName, "PictosFileName", "IniPictosFile", ValueKind::File},
};

inline constexpr FlagKey kMailFlags[] = {
    {kSystem, "UseSingleMailConfig", "1", &TSettings::UseSingleMailConfig, "UseSingleMailConfig",
     "ini_use_single_mail_cfg"},
};

// Read after the link hot keys, which may be refused.
inline constexpr TextKey kLinkLateTexts[] = {
    {kUrls, "Blank", "", &TSettings::HomePage, "HomePage", "blank", ValueKind::Address},
};

inline constexpr TextKey kLogonTexts[] = {
    {kKiosk, "Username Kiosk", "orbeta", &TSettings::KioskUserName, "KioskUserName", "ini_username"},
    {kKiosk, "Password Kiosk", "tulmar", &TSettings::KioskPassword, "KioskPassword", "ini_password", ValueKind::Secret},
};

inline constexpr FlagKey kLogonFlags[] = {
    {kKiosk, "Automatic Login", "0", &TSettings::AutomaticLogin, "AutomaticLogin", "ini_automaticlogin"},
};

inline constexpr FlagKey kShellFlags[] = {
    {kKiosk, "NoAltTab", "1", &TSettings::NoAltTab, "NoAltTab", "ini_noalttab"},
    {kKiosk, "NoTaskBar", "1", &TSettings::NoTaskBar, "NoTaskBar", "ini_notaskbar"},
    {kKiosk, "NoTaskLinks", "1", &TSettings::NoTaskLinks, "NoTaskLinks", "ini_notasklinks"},
    {kKiosk, "NoTaskTray", "1", &TSettings::NoTaskTray, "NoTaskTray", "ini_notasktray"},
    {kKiosk, "NoStartButton", "1", &TSettings::NoStartButton, "NoStartButton", "ini_nostartbutton"},
    {kKiosk, "NoDesktop", "1", &TSettings::NoDesktop, "NoDesktop", "ini_nodesktop"},
    {kKiosk, "AppAsFront", "0", &TSettings::AppAsFront, "AppAsFront", "Ini_appasfront"},
};

// The keys the settings load converts or combines, read by name.
inline constexpr SettingKey kReturnHomeMinutes{kParams, "Return Home Minutes", "1", ValueKind::Integer, "ied_time", 1,
                                               100};
inline constexpr SettingKey kWarnBeforeReturnHome{
    kParams, "Warn Before Return Home", "30", ValueKind::Integer, "iniWarnReturnHome", 0, 600};
inline constexpr SettingKey kVisibleLines{kParams, "NB Lines", "8", ValueKind::LooseInteger, "IniNBLines", 3, 100};
inline constexpr SettingKey kTabPosition{kParams, "TAB Position", "1", ValueKind::Choice, "IniTabPosition", 0,
                                         0,       "0,1"};
inline constexpr SettingKey kGridPictos{kDesign, "Use Grid Pictos", "0", ValueKind::Flag, "IniGridPictos"};
inline constexpr SettingKey kTabPictos{kDesign, "Use Tab Pictos", "0", ValueKind::Flag, "IniTabPictos"};
inline constexpr SettingKey kWhiteList{kSecurity, "UseWhiteList", "1", ValueKind::Choice, "rdWhiteList", 0, 0, "1,0"};
inline constexpr SettingKey kAvailableExt{kSecurity, "AvailableExt", ".pdf;.doc;.xls;.ppt;.pps;.exe",
                                          ValueKind::ExtensionList, "availableExtIni"};
inline constexpr SettingKey kForbiddenExt{kSecurity, "ForbiddenExt", "", ValueKind::ExtensionList, "forbiddenExtIni"};
inline constexpr SettingKey kAvailableExtCount{
    kSecurity, "AvailableExtCount", "6", ValueKind::Integer, "availableExtCountIni", 0, kMaxExtCount};
inline constexpr SettingKey kForbiddenExtCount{
    kSecurity, "ForbiddenExtCount", "0", ValueKind::Integer, "forbiddenExtCountIni", 0, kMaxExtCount};
// 0 never ends an administration left without input.
inline constexpr SettingKey kAdminIdleMinutes{
    kSecurity, "Administration Idle Minutes", "10", ValueKind::Integer, "IniAdminIdle", 0, 999};
// Absent, the list file in use stays.
inline constexpr SettingKey kSiteFile{kSystem, "SiteFileName", "", ValueKind::File, "IniSitesFile"};
inline constexpr SettingKey kLanguageKey{kLanguage, "Language", "2", ValueKind::Integer, "IniLanguage", 1, 65535};
inline constexpr SettingKey kUserChange{kLanguage, "User Change", "1", ValueKind::IntegerFlag, "IniUserLng"};
inline constexpr SettingKey kPrograms{kKiosk, "ProgramsToLaunched", "", ValueKind::ProgramList, "ini_gridprograms"};

// A link button's keys; hot keys are virtual-key codes, with modifier bits as files may hold them.
struct LinkKeys {
  SettingKey name, address, hotKey;
};
inline constexpr LinkKeys kLinks[] = {
    {{kUrls, "Button01 Name", "", ValueKind::Text, "IniEdit1"},
     {kUrls, "Button01 URL", "", ValueKind::Address, "IniEdit2"},
     {kUrls, "hk1", "114", ValueKind::Integer, "hk1ini", 0, 65535}},
    {{kUrls, "Button02 Name", "", ValueKind::Text, "IniEdit3"},
     {kUrls, "Button02 URL", "", ValueKind::Address, "IniEdit4"},
     {kUrls, "hk2", "115", ValueKind::Integer, "hk2ini", 0, 65535}},
    {{kUrls, "Button03 Name", "", ValueKind::Text, "IniEdit5"},
     {kUrls, "Button03 URL", "", ValueKind::Address, "IniEdit6"},
     {kUrls, "hk3", "116", ValueKind::Integer, "hk3ini", 0, 65535}},
    {{kUrls, "Button04 Name", "", ValueKind::Text, "IniEdit7"},
     {kUrls, "Button04 URL", "", ValueKind::Address, "IniEdit8"},
     {kUrls, "hk4", "117", ValueKind::Integer, "hk4ini", 0, 65535}},
    {{kUrls, "Button05 Name", "", ValueKind::Text, "IniEdit9"},
     {kUrls, "Button05 URL", "", ValueKind::Address, "IniEdit10"},
     {kUrls, "hk5", "118", ValueKind::Integer, "hk5ini", 0, 65535}},
};

inline constexpr SettingKey kConvertedKeys[] = {
    kReturnHomeMinutes, kVisibleLines, kTabPosition,       kGridPictos,           kTabPictos, kWhiteList,
    kAvailableExt,      kForbiddenExt, kAvailableExtCount, kForbiddenExtCount,    kSiteFile,  kLanguageKey,
    kUserChange,        kPrograms,     kAdminIdleMinutes,  kWarnBeforeReturnHome,
};

// Kept in the file for the settings dialog; the kiosk itself does not act on them.
inline constexpr SettingKey kCurrentLanguage{
    kLanguage, "CurrentLanguage", "1", ValueKind::Integer, "IniCurrentLanguage", 1, 65535};
inline constexpr SettingKey kStoredKeys[] = {
    {kUrls, "Use control level of navigation", "0", ValueKind::Flag, "IniNavControl"},
    {kUrls, "Maximum level of navigation", "3", ValueKind::Integer, "IniNavLevel", 0, 100},
    {kDialogState, "IniPath", "Orbeta.INI", ValueKind::Text, "config"},
    kCurrentLanguage,
};

// Every table, for the report.
inline constexpr std::span<const FlagKey> kAllFlags[] = {kWindowFlags, kGridFlags, kSecurityFlags, kSecurityLateFlags,
                                                         kSystemFlags, kMailFlags, kLogonFlags,    kShellFlags};
inline constexpr std::span<const TextKey> kAllTexts[] = {kDesignTexts, kSecurityTexts, kSystemTexts,
                                                         kMailTexts,   kLinkLateTexts, kLogonTexts};

// The integers a choice allows, in the order of `allowed`.
std::vector<std::int32_t> AllowedValues(const SettingKey& entry);

// Every key of the file, each once.
const std::vector<SettingKey>& AllKeys();
// The key, its section and name compared without case; nullptr when the file has no such key.
const SettingKey* FindKey(std::string_view section, std::string_view key);
// The key the dialog's control is bound to; nullptr for a control bound to no key.
const SettingKey* FindControl(std::string_view control);

}  // namespace orbeta::settings_fields
