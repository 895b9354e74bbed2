/*
 * Handles a language picked from the menu. It records the language in Settings, tells the windows
 * through the hooks to switch and re-caption, and saves the choice to the settings file. If the
 * new dictionary names an existing site-list file, it loads that file and the keyword file beside
 * it as the current lists. If that load fails, it reloads the lists in use before.
 */
#include "app/language_choice.h"

#include <exception>

#include "app/settings.h"
#include "app/settings_fields.h"
#include "language/dictionary.h"
#include "lists/list_loading.h"
#include "lists/list_state.h"
#include "lists/site_list.h"
#include "platform/event_log.h"
#include "platform/ini_file.h"
#include "platform/paths.h"

namespace orbeta {
namespace {

// The dictionary text number whose entry names the language's site-list file.
constexpr int kLanguageSiteListText = 99;

void SaveCurrentLanguage(int language) {
  // A failed write is only logged, so the change of language still goes through.
  try {
    IniFile(GetSettingsFile())
        .WriteInteger(settings_fields::kCurrentLanguage.section, settings_fields::kCurrentLanguage.key, language);
  } catch (const std::exception& error) {
    LogWarning(std::string("the chosen language could not be remembered: ") + error.what());
  }
}

void LoadLists(const std::string& siteFile) {
  CurrentSiteFile = siteFile;
  CurrentKeyFile = KeyFileOf(siteFile);
  LoadKeywordList();
  LoadSiteList();
}

// The lists the new language names; on failure the lists in use before are read again.
void SwitchLists(const std::string& siteFile, const LanguageChoiceHooks& hooks) {
  // Taken before LoadLists overwrites CurrentSiteFile, so the rollback knows what to read again.
  const std::string previous = CurrentSiteFile;
  try {
    LoadLists(siteFile);
  } catch (const std::exception& error) {
    hooks.reportError(error.what());
    try {
      LoadLists(previous);
    } catch (const std::exception& again) {
      hooks.reportError(again.what());
    }
  }
  // The tabs are rebuilt whether the new lists, the previous ones, or neither could be read.
  hooks.buildTabs();
}

}  // namespace

bool LanguageItemClick(int language, const LanguageChoiceHooks& hooks) {
  if (language == Settings.Language) return false;
  Settings.Language = language;
  hooks.activate(language);
  SaveCurrentLanguage(language);
  hooks.translate();
  const std::string siteFile = Dictionary().GetText(kLanguageSiteListText);
  // An empty entry or a missing file keeps the current lists and does not rebuild the tabs.
  if (!siteFile.empty() && FileExists(ResolveFileName(siteFile))) SwitchLists(siteFile, hooks);
  return true;
}

}  // namespace orbeta
