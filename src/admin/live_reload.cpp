#include "admin/live_reload.h"

#include <fstream>
#include <stdexcept>

#include "app/admin_password.h"
#include "app/settings.h"
#include "app/steps_then_lock.h"
#include "app/window_messages.h"
#include "language/dictionary.h"
#include "lists/grid_table.h"
#include "lists/keyword_list.h"
#include "lists/list_loading.h"
#include "lists/list_state.h"
#include "lists/site_list.h"
#include "platform/event_log.h"
#include "platform/ini_file.h"
#include "platform/paths.h"

namespace orbeta {
namespace {

// Everything a reload may change before it knows the files are good.
class KioskSnapshot {
 public:
  KioskSnapshot()
      : settings_(Settings),
        siteFile_(CurrentSiteFile),
        keyFile_(CurrentKeyFile),
        listFilesChanged_(ListFilesChanged),
        sitesChanged_(SitesChanged),
        keywordsChanged_(KeywordsChanged),
        adminMode_(AdminMode),
        password_(AdminPassword),
        language_(Dictionary().ActiveLanguage()),
        sites_(SiteList),
        keywords_(KeywordList) {}

  void Restore() const {
    Settings = settings_;
    CurrentSiteFile = siteFile_;
    CurrentKeyFile = keyFile_;
    ListFilesChanged = listFilesChanged_;
    SitesChanged = sitesChanged_;
    KeywordsChanged = keywordsChanged_;
    AdminMode = adminMode_;
    AdminPassword = password_;
    Dictionary().SelectLanguage(language_);
    SiteList = sites_;
    KeywordList = keywords_;
  }

  const std::string& HomePage() const { return settings_.HomePage; }

 private:
  TSettings settings_;
  std::string siteFile_, keyFile_;
  bool listFilesChanged_, sitesChanged_, keywordsChanged_;
  bool adminMode_;
  std::string password_;
  TLanguage language_;
  GridTable sites_, keywords_;
};

void RequireReadable(const std::string& path, const std::string& what) {
  if (!FileExists(path)) throw std::runtime_error(what + " " + path + " is missing");
  if (!std::ifstream(path, std::ios::binary)) throw std::runtime_error(what + " " + path + " cannot be read");
}

// The settings as the kiosk reads them at its start, into the record only: no window, timer or
// store is told yet.
void ReadSettingsIntoRecord() {
  RequireReadable(SettingsFile, "the settings file");
  // An empty or cut file would read as every default: a kiosk without its home page and lists.
  if (IniFile(SettingsFile).SectionNames().empty())
    throw std::runtime_error("the settings file " + SettingsFile + " holds no settings");
  struct DetachedHost {
    SettingsHost* host = GetSettingsHost();
    DetachedHost() { SetSettingsHost(nullptr); }
    ~DetachedHost() { SetSettingsHost(host); }
  } detached;
  try {
    ReadSettings(SettingsFile, SettingsWrites::ReadOnly);
  } catch (const std::exception& error) {
    throw std::runtime_error("the settings file " + SettingsFile + ": " + error.what());
  }
}

// Both lists from the files the settings name; the site list in the filter's order.
void ReadLists() {
  if (SiteListModified) throw std::runtime_error("the site list has changes the administrator has not saved");
  RequireReadable(ResolveFileName(CurrentSiteFile), "the site list");
  RequireReadable(ResolveFileName(CurrentKeyFile), "the keyword list");
  try {
    ReadKeywordFile();
  } catch (const std::exception& error) {
    throw std::runtime_error("the keyword list " + CurrentKeyFile + ": " + error.what());
  }
  if (!ReadSiteFile()) throw std::runtime_error("the site list " + CurrentSiteFile + " cannot be read");
  SortSiteListForFilter();
}

}  // namespace

ReloadResult ReloadChangedFiles(bool listsChanged, SettingsApplyHost& host) {
  ReloadResult result;
  const KioskSnapshot before;
  try {
    ReadSettingsIntoRecord();
    if (listsChanged || ListFilesChanged) ReadLists();
  } catch (const std::exception& error) {
    before.Restore();
    result.refusal = error.what();
    LogKioskEvent(KioskEvent::ChangesRefused,
                  "changed files refused, the kiosk keeps its settings and lists: " + result.refusal);
    return result;
  }
  ListFilesChanged = false;
  result.applied = true;
  result.homePageChanged = before.HomePage() != Settings.HomePage;
  LogKioskEvent(KioskEvent::ChangesApplied, "changed settings and lists taken in",
                {{"ORBETA_SETTINGS_FILE", SettingsFile}, {"ORBETA_SITE_FILE", CurrentSiteFile}});
  // Now the window, the timers and the stores, as after the settings dialog.
  RunStepsThenLock(
      {[] { ReadSettings(SettingsFile); }, [&host] { host.RebuildLaunchMenu(); }, [&host] { host.Post(WM_BUILDTABS); },
       [&host] { host.ApplySettings(); }},
      [&host] { host.ApplyLockState(); }, LockAfter::Failure);
  return result;
}

}  // namespace orbeta
