/*
 * Models the settings dialog without its window: it builds one bound control for each name in
 * kPageOrder, with the control's type chosen from the settings table's kind, and all controls
 * share source_, which loads and saves them against the settings file. ConnectReactions hooks the
 * Return Home exclusion and the enabling callback to particular flags. The dialog reads and edits
 * the controls by name, and Confirm writes the hot keys and language, saves everything in one
 * write, then runs the password, reload, lock and apply steps. PendingChanges compares the file
 * with an unsaved copy holding every control's save. Free functions compute the enabling, the
 * hot-key field code and the password checks.
 */
#include "admin/settings_model.h"

#include <strings.h>

#include <exception>

#include "app/admin_password.h"
#include "admin/settings_texts.h"
#include "app/settings.h"
#include "app/settings_fields.h"
#include "app/settings_helpers.h"
#include "app/steps_then_lock.h"
#include "language/dictionary.h"
#include "language/message_texts.h"
#include "lists/list_state.h"
#include "platform/codepage.h"
#include "platform/ini_file.h"
#include "platform/integer_text.h"

namespace orbeta {
namespace {

// Every bound control in load order, the pages from first to last; the key each is bound to,
// its default and its kind are in the settings file's table.
constexpr const char* kPageOrder[] = {
    // Navigator
    "IniHideTitle",
    "IniStatusBar",
    "IniURLSbar",
    "IniTabBar",
    "IniTabAuto",
    "IniToolbar",
    "IniNewWindow",
    "IniReturnHome",
    "ini_logout",
    "IniPrint",
    "IniMail",
    "IniRefresh",
    "iniBackForward",
    "ini_btnprograms",
    "IniTabPosition",
    "IniReturnHome2",
    "ied_time",
    "IniMonitorPower",
    "IniClearSession",
    "Hide_CType",
    "Hide_CNotes",
    "Hide_CURL",
    "IniNBLines",
    // Design
    "Backgrnd",
    "Anim",
    "IniUsebuttons",
    "IniTabPictos",
    "IniGridPictos",
    "IniPictosFile",
    // URLs
    "blank",
    "IniEdit1",
    "IniEdit2",
    "IniEdit3",
    "IniEdit4",
    "IniEdit5",
    "IniEdit6",
    "IniEdit7",
    "IniEdit8",
    "IniEdit9",
    "IniEdit10",
    "hk1ini",
    "hk2ini",
    "hk3ini",
    "hk4ini",
    "hk5ini",
    "IniNavControl",
    "IniNavLevel",
    "iniWarnReturnHome",
    "iniZoomButtons",
    // Security
    "IniSecurityOFF",
    "IniControlOFF",
    "IniHotKey",
    "IniMailTo",
    "IniFTP",
    "Onlinevalidate",
    "rdWhiteList",
    "IniValidationServer",
    "ini_nodesktop",
    "ini_nostartbutton",
    "ini_notasktray",
    "ini_notasklinks",
    "ini_notaskbar",
    "ini_noalttab",
    "availableExtIni",
    "forbiddenExtIni",
    "availableExtCountIni",
    "forbiddenExtCountIni",
    "ini_allowavailable",
    "IniAdminIdle",
    // System
    "Appname",
    "IconFileName",
    "config",
    "IniSitesFile",
    "IniAutosave",
    "iniRemoteSitesFile",
    "iniSitesFileURL",
    "iniKeysFileURL",
    "iniDownloadUser",
    "iniDownloadPassword",
    "iniUseProxy",
    "iniProxyName",
    "iniProxyPort",
    "iniMetricsFile",
    "IniMailer",
    "ini_use_single_mail_cfg",
    // Language
    "IniUserLng",
    "IniLanguage",
    "IniCurrentLanguage",
    // Kiosk mode
    "ini_automaticlogin",
    "ini_username",
    "ini_password",
    "Ini_appasfront",
    "ini_gridprograms",
};

bool SameName(std::string_view a, std::string_view b) {
  // Case-insensitive and of equal length, so "iniprint" matches "IniPrint" but "IniPrint2" does
  // not.
  return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

Enabling ComputeEnabling(const EnablingInput& in) {
  Enabling out;
  out.urlsBar = !in.hideToolbar;
  out.tabOptions = !in.hideTabBar;
  out.securityOptions = !in.securityOff;
  // Online validation is enabled only when neither OFF box is checked.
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
  // Checked in this order, so an empty password is reported even when the confirmation differs.
  if (password.empty()) return text::kPasswordEmpty;
  if (password != confirm) return text::kPasswordMismatch;
  const std::string stored = Utf8ToCp1252(password);
  // A password is refused when it has more than 255 Windows-1252 bytes, or when converting it
  // there and back does not give the same UTF-8.
  if (stored.size() > 255 || Cp1252ToUtf8(stored) != password) return text::kPasswordUntypable;
  return 0;
}

template <typename T, typename... Args>
T& SettingsModel::Add(Args&&... args) {
  // The control lives on the heap under controls_, so the returned reference stays valid as the
  // vector grows.
  auto control = std::make_unique<T>(std::forward<Args>(args)...);
  T& added = *control;
  controls_.push_back(std::move(control));
  added.SetSource(&source_);
  return added;
}

SettingsModel::SettingsModel(const std::string& settingsFile) : extensions_(CurrentExtensionLists()) {
  // The file name is set before any control is bound to source_.
  source_.SetFileName(settingsFile);
  BuildControls();
  ConnectReactions();
  // The hot-key fields start from the kiosk's link keys, and both password entries start from the
  // stored administrator password in UTF-8.
  for (std::size_t i = 0; i < hotKeys.size(); ++i) hotKeys[i] = Settings.LinkHotKeys[i];
  password = confirm = Cp1252ToUtf8(AdminPassword);
}

SettingsModel::~SettingsModel() = default;

void SettingsModel::BuildControls() {
  using settings_fields::ValueKind;
  for (const char* name : kPageOrder) {
    // Dereferenced without a check: every name in kPageOrder must have an entry in the table.
    const settings_fields::SettingKey& entry = *settings_fields::FindControl(name);
    switch (entry.kind) {
      case ValueKind::Flag:
      case ValueKind::IntegerFlag:
        // A default whose first character is '1' starts checked; the two flag kinds differ only in
        // how the file's text is read as true.
        Add<FlagControl>(name, entry.section, entry.key, entry.fallback[0] == '1',
                         entry.kind == ValueKind::Flag ? FlagTruth::TextIsOne : FlagTruth::IntegerIsOne);
        break;
      case ValueKind::Integer:
      case ValueKind::LooseInteger:
        Add<IntegerControl>(name, entry.section, entry.key, StrToInt(entry.fallback),
                            entry.kind == ValueKind::Integer ? IntegerRead::Strict : IntegerRead::Loose);
        break;
      case ValueKind::Choice:  // the buttons in the order of the allowed values; others read as none
        Add<RadioGroupControl>(name, entry.section, entry.key, settings_fields::AllowedValues(entry),
                               StrToInt(entry.fallback), IntegerRead::Loose);
        break;
      case ValueKind::Text:
      case ValueKind::Secret:
      case ValueKind::File:
      case ValueKind::Address:
      case ValueKind::ExtensionList:
        Add<TextControl>(name, entry.section, entry.key, entry.fallback);
        break;
      case ValueKind::ProgramList:
        Add<GridControl>(name, entry.section, entry.key, kProgramRows, 2);
        break;
    }
  }
  // When the file lacks IniSitesFile, the field shows the site file in use.
  Text("IniSitesFile").SetAbsent(CurrentSiteFile);
}

BoundControl& SettingsModel::Control(std::string_view name) const {
  // A linear search by case-insensitive name; an unknown name throws std::out_of_range.
  for (const auto& control : controls_)
    if (SameName(control->Name(), name)) return *control;
  throw std::out_of_range("no settings control " + std::string(name));
}

// Each typed accessor throws std::bad_cast when the named control has another type.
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
  // The lambdas hold references to controls owned by controls_, which live as long as the model.
  home.Observe([&home, &timer] {
    if (home.Checked()) timer.SetChecked(false);
  });
  timer.Observe([&home, &timer] {
    if (timer.Checked()) home.SetChecked(false);
  });
  for (const char* name :
       {"IniToolbar", "IniTabBar", "IniSecurityOFF", "IniControlOFF", "iniRemoteSitesFile", "ini_automaticlogin"})
    Flag(name).Observe([this] {
      // Any handler the dialog has set is called; with none set, the change is ignored.
      if (OnEnablingChanged) OnEnablingChanged();
    });
}

Enabling SettingsModel::CurrentEnabling() const {
  // The arguments fill EnablingInput in field order, so a checked IniToolbar is taken as
  // hideToolbar.
  return ComputeEnabling({Flag("IniToolbar").Checked(), Flag("IniTabBar").Checked(), Flag("IniSecurityOFF").Checked(),
                          Flag("IniControlOFF").Checked(), Flag("iniRemoteSitesFile").Checked(),
                          Flag("ini_automaticlogin").Checked()});
}

// Loads the controls from the file through their shared source.
void SettingsModel::Load() { source_.Refresh(); }

namespace {

// What the kiosk makes of a key's text: numbers as numbers, flags as on or off, the program
// list as its filled slots.
std::string AsRead(const settings_fields::SettingKey& entry, const std::string& text) {
  using settings_fields::ValueKind;
  switch (entry.kind) {
    case ValueKind::Flag:
      // Only the exact text "1" is on; anything else, "yes" included, reads as off.
      return text == "1" ? "1" : "0";
    case ValueKind::IntegerFlag:
    case ValueKind::Integer:
    case ValueKind::LooseInteger:
    case ValueKind::Choice:
      // Numbers pass through LooseStrToInt, so texts that read as the same number count as
      // unchanged.
      return std::to_string(LooseStrToInt(text));
    case ValueKind::ProgramList: {
      std::string slots;
      // Each parsed entry becomes "name,path,", so only the filled entries are compared.
      for (const ProgramEntry& program : ParseProgramList(text)) slots += program.Name + "," + program.Path + ",";
      return slots;
    }
    default:
      return text;
  }
}

}  // namespace

std::vector<std::string> SettingsModel::PendingChanges() const {
  const IniFile before(source_.FileName());
  IniFile after(source_.FileName());
  // Every control saves into this copy; the file itself is written only by Confirm.
  after.HoldWrites();  // never committed: the writes stay in this copy
  for (const auto& control : controls_) control->Save(after);
  std::vector<std::string> changes;
  for (const auto& control : controls_) {
    const settings_fields::SettingKey* entry = settings_fields::FindKey(control->Section(), control->Key());
    // Controls whose section and key have no table entry are not listed.
    if (!entry) continue;
    // Absent, the site list file is the one in use.
    const bool siteFile = std::string_view(entry->key) == settings_fields::kSiteFile.key;
    const std::string absent = siteFile ? CurrentSiteFile : entry->fallback;
    const std::string was = AsRead(*entry, before.ReadString(entry->section, entry->key, absent));
    const std::string will = AsRead(*entry, after.ReadString(entry->section, entry->key, absent));
    if (was == will) continue;
    const bool shown =
        entry->kind != settings_fields::ValueKind::Secret && entry->kind != settings_fields::ValueKind::ProgramList;
    // A shown key reads "Key: 0 -> 1"; secrets and the program list give the key alone, so their
    // values never reach the status line.
    changes.push_back(shown ? std::string(entry->key) + ": " + was + " -> " + will : std::string(entry->key));
  }
  return changes;
}

bool SettingsModel::PasswordEdited(const std::string& text) {
  password = text;
  // Text that matches the stored password in both directions keeps the confirmation; any other
  // text empties it.
  if (Utf8ToCp1252(text) == AdminPassword && Cp1252ToUtf8(AdminPassword) == text) return false;
  confirm.clear();
  return true;
}

void SettingsModel::ApplyLanguageChoice() {
  // Nothing happens when no language is chosen or the choice is already the language in use.
  if (!chosenLanguage || *chosenLanguage == Settings.Language) return;
  Text("IniLanguage").EditText(std::to_string(*chosenLanguage));
  Text("IniCurrentLanguage").EditText(std::to_string(*chosenLanguage));
}

int SettingsModel::StartLanguage() {
  ApplyLanguageChoice();
  // Applies the choice first, so the result includes it; text that is not a number gives 0.
  return ParseInteger(Text("IniLanguage").Text()).value_or(0);
}

void SettingsModel::LanguagesRenumbered(int inUse, int start) {
  chosenLanguage.reset();
  // Drops the list choice, then edits only a field whose number differs from its new value.
  for (const auto& [name, language] : {std::pair{"IniLanguage", start}, std::pair{"IniCurrentLanguage", inUse}})
    if (ParseInteger(Text(name).Text()) != language) Text(name).EditText(std::to_string(language));
}

// A language number the dictionary lacks would start the kiosk in no language at all.
void SettingsModel::KeepLanguagesThatExist() {
  const int count = Dictionary().LanguageCount();
  // Skipped when the dictionary has no languages or the language in use is itself out of range, so
  // any replacement is a language that exists.
  if (count < 1 || Settings.Language < 1 || Settings.Language > count) return;
  for (const char* name : {"IniLanguage", "IniCurrentLanguage"}) {
    const auto language = ParseInteger(Text(name).Text());
    // With 3 languages, a field holding 5 takes the language in use; a field that is not a number
    // stays as it is.
    if (language && (*language < 1 || *language > count)) Text(name).EditText(std::to_string(Settings.Language));
  }
}

void SettingsModel::SetExtensions(const ExtensionLists& lists) {
  extensions_ = lists;
  Text("availableExtIni").EditText(JoinExtList(lists.available));
  Text("forbiddenExtIni").EditText(JoinExtList(lists.forbidden));
  // The count fields take the list sizes, so they always match the lists written beside them.
  Text("availableExtCountIni").EditText(std::to_string(lists.available.size()));
  Text("forbiddenExtCountIni").EditText(std::to_string(lists.forbidden.size()));
  Flag("ini_allowavailable").SetChecked(lists.allowOnlyAvailable);
}

int SettingsModel::AddProgram(const std::string& name, const std::string& path) {
  if (name.empty() || path.empty()) return text::kEnterProgram;
  // A comma in the name or the path is refused with its own text, and the grid stays unchanged.
  if (name.find(',') != std::string::npos || path.find(',') != std::string::npos) return text::kProgramComma;
  GridControl& grid = Programs();
  grid.EditCell(currentProgramRow, 0, name);
  grid.EditCell(currentProgramRow, 1, path);
  // With kProgramRows at 10, the row stops at 8, so each later Add overwrites row 8.
  if (currentProgramRow < kProgramRows - 2) ++currentProgramRow;
  return 0;
}

void SettingsModel::RemoveProgram() {
  // Clears both cells of the current row; the row number does not move.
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
    // A failed save is rethrown with the settings file and the reason; none of the steps below
    // run, so nothing is applied.
    throw std::runtime_error(FailureText(text::kSettingsNotWritten, SettingsFile, CurrentFailureReason()));
  }
  // ApplySettings applies the lock state last; after a failure the lock state alone.
  RunStepsThenLock(
      {[this] {
         // The password is stored in Windows-1252, then the settings are read again from the file
         // just written.
         StoreAdminPassword(Utf8ToCp1252(password));
         ReadSettings(SettingsFile);
       },
       [] {
         // Administrator mode ends unless the settings just read have security off.
         if (!Settings.SecurityOff) AdminMode = false;
       },
       [&host] { host.ApplySettings(); }},
      [&host] { host.ApplyLockState(); }, LockAfter::Failure);
}

}  // namespace orbeta
