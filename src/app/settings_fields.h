// The settings read as they stand, a flag ("1" is true) or a text: where each is in the file,
// its default, the field it fills and the name the settings report gives it. The reader and
// the report both go through these tables, so a field is described once.
#pragma once

#include <span>
#include <string>

#include "app/settings.h"

namespace orbeta::settings_fields {

inline constexpr char kParams[] = "Navigator Params";
inline constexpr char kDesign[] = "Navigator Design";
inline constexpr char kSecurity[] = "Security";
inline constexpr char kSystem[] = "System";
inline constexpr char kLanguage[] = "Language";
inline constexpr char kUrls[] = "URLS";
inline constexpr char kKiosk[] = "Kiosk mode";

struct FlagKey {
  const char* section;
  const char* key;
  const char* fallback;
  bool TSettings::*field;
  const char* name;
};

struct TextKey {
  const char* section;
  const char* key;
  const char* fallback;
  std::string TSettings::*field;
  const char* name;
};

// In the order the settings load reads them.
inline constexpr FlagKey kWindowFlags[] = {
    {kParams, "Toolbar", "0", &TSettings::HideToolbar, "HideToolbar"},
    {kParams, "Status Bar", "0", &TSettings::HideStatusBar, "HideStatusBar"},
    {kParams, "Title Bar", "0", &TSettings::HideTitleBar, "HideTitleBar"},
    {kParams, "URLS Bar", "0", &TSettings::HideUrlBar, "HideUrlBar"},
    {kParams, "TAB Bar", "0", &TSettings::HideTabBar, "HideTabBar"},
    {kParams, "TAB Auto", "0", &TSettings::AutoHideTabs, "AutoHideTabs"},
    {kParams, "Can Print", "1", &TSettings::CanPrint, "CanPrint"},
    {kParams, "Can Mail", "1", &TSettings::CanMail, "CanMail"},
    {kParams, "Can Refresh", "1", &TSettings::CanRefresh, "CanRefresh"},
    {kParams, "Return Home", "1", &TSettings::ReturnHome, "ReturnHome"},
    {kParams, "Return Home Timer", "1", &TSettings::ReturnHomeTimer, "ReturnHomeTimer"},
    {kParams, "New Window", "1", &TSettings::UserCanQuit, "UserCanQuit"},
    {kParams, "Monitor Power", "0", &TSettings::MonitorPower, "MonitorPower"},
    {kParams, "Can Logout", "0", &TSettings::CanLogout, "CanLogout"},
    {kParams, "Can Launch Programs", "0", &TSettings::CanLaunchPrograms, "CanLaunchPrograms"},
    {kParams, "Clear Session", "1", &TSettings::ClearSession, "ClearSession"},
};

inline constexpr FlagKey kGridFlags[] = {
    {kParams, "Can Back/Forward", "1", &TSettings::CanBackForward, "CanBackForward"},
    {kParams, "Type column", "1", &TSettings::HideTypeColumn, "HideTypeColumn"},
    {kParams, "Notes column", "0", &TSettings::HideNotesColumn, "HideNotesColumn"},
    {kParams, "URL column", "1", &TSettings::HideUrlColumn, "HideUrlColumn"},
    {kDesign, "Use Buttons", "0", &TSettings::UseButtons, "UseButtons"},
};

inline constexpr TextKey kDesignTexts[] = {
    {kDesign, "Background", "", &TSettings::BackgroundFile, "BackgroundFile"},
    {kDesign, "Movie", "", &TSettings::MovieFile, "MovieFile"},
};

inline constexpr FlagKey kSecurityFlags[] = {
    {kSecurity, "Site Control OFF", "1", &TSettings::SiteControlOff, "SiteControlOff"},
    {kSecurity, "Security OFF", "1", &TSettings::SecurityOff, "SecurityOff"},
    {kSecurity, "Use MailTo", "1", &TSettings::UseMailTo, "UseMailTo"},
    {kSecurity, "Use FTP", "1", &TSettings::UseFtp, "UseFtp"},
    {kSecurity, "HotKey", "1", &TSettings::HotKeyUnlock, "HotKeyUnlock"},
    {kSecurity, "ValidateOnLine", "1", &TSettings::ValidateOnLine, "ValidateOnLine"},
    {kSecurity, "Strict Site Rules", "0", &TSettings::StrictSiteRules, "StrictSiteRules"},
};

// Read after the extension lists, whose counts may be refused.
inline constexpr FlagKey kSecurityLateFlags[] = {
    {kSecurity, "AllowOnlyAvailable", "0", &TSettings::AllowOnlyAvailable, "AllowOnlyAvailable"},
};

inline constexpr TextKey kSecurityTexts[] = {
    {kSecurity, "ValidationServer", "", &TSettings::ValidationServer, "ValidationServer"},
};

inline constexpr TextKey kSystemTexts[] = {
    {kSystem, "Application Name", "Orbeta", &TSettings::ApplicationName, "ApplicationName"},
    {kSystem, "Icon", "", &TSettings::IconFile, "IconFile"},
    {kSystem, "RemoteSiteFileURL", "http://lists.orbeta.example/orbeta/orbeta.edn", &TSettings::RemoteSiteFileURL,
     "RemoteSiteFileURL"},
    {kSystem, "RemoteKeyFileURL", "http://lists.orbeta.example/orbeta/orbeta.key", &TSettings::RemoteKeyFileURL,
     "RemoteKeyFileURL"},
};

inline constexpr FlagKey kSystemFlags[] = {
    {kSystem, "AutoSave", "0", &TSettings::AutoSave, "AutoSave"},
    {kSystem, "Use RemoteSitesFile", "0", &TSettings::UseRemoteSitesFile, "UseRemoteSitesFile"},
};

inline constexpr TextKey kMailTexts[] = {
    {kSystem, "Mailer", "", &TSettings::Mailer, "Mailer"},
    {kDesign, "PictosFileName", "", &TSettings::PictosFileName, "PictosFileName"},
};

inline constexpr FlagKey kMailFlags[] = {
    {kSystem, "UseSingleMailConfig", "1", &TSettings::UseSingleMailConfig, "UseSingleMailConfig"},
};

// Read after the link hot keys, which may be refused.
inline constexpr TextKey kLinkLateTexts[] = {
    {kUrls, "Blank", "", &TSettings::HomePage, "HomePage"},
};

inline constexpr TextKey kLogonTexts[] = {
    {kKiosk, "Username Kiosk", "orbeta", &TSettings::KioskUserName, "KioskUserName"},
    {kKiosk, "Password Kiosk", "tulmar", &TSettings::KioskPassword, "KioskPassword"},
};

inline constexpr FlagKey kLogonFlags[] = {
    {kKiosk, "Automatic Login", "0", &TSettings::AutomaticLogin, "AutomaticLogin"},
};

inline constexpr FlagKey kShellFlags[] = {
    {kKiosk, "NoAltTab", "1", &TSettings::NoAltTab, "NoAltTab"},
    {kKiosk, "NoTaskBar", "1", &TSettings::NoTaskBar, "NoTaskBar"},
    {kKiosk, "NoTaskLinks", "1", &TSettings::NoTaskLinks, "NoTaskLinks"},
    {kKiosk, "NoTaskTray", "1", &TSettings::NoTaskTray, "NoTaskTray"},
    {kKiosk, "NoStartButton", "1", &TSettings::NoStartButton, "NoStartButton"},
    {kKiosk, "NoDesktop", "1", &TSettings::NoDesktop, "NoDesktop"},
    {kKiosk, "AppAsFront", "0", &TSettings::AppAsFront, "AppAsFront"},
};

// Every table, for the report.
inline constexpr std::span<const FlagKey> kAllFlags[] = {kWindowFlags, kGridFlags, kSecurityFlags, kSecurityLateFlags,
                                                         kSystemFlags, kMailFlags, kLogonFlags,    kShellFlags};
inline constexpr std::span<const TextKey> kAllTexts[] = {kDesignTexts, kSecurityTexts, kSystemTexts,
                                                         kMailTexts,   kLinkLateTexts, kLogonTexts};

}  // namespace orbeta::settings_fields
