// The visitor's choice of a language in the Language button's menu: the interface turns to
// it, and a language whose dictionary names a site list of its own brings that list in.
#pragma once

#include <functional>
#include <string>

namespace orbeta {

// What a change of language asks of the windows.
struct LanguageChoiceHooks {
  std::function<void(int language)> activate;                // the dictionary shows `language`
  std::function<void()> translate;                           // every window re-captions itself
  std::function<void()> buildTabs;                           // the category tabs are rebuilt
  std::function<void(const std::string& text)> reportError;  // a list that cannot be read
};

// Choosing `language` (1 for the first):
// - the active one again changes nothing and writes nothing (false);
// - otherwise the settings record and the dictionary take it, the settings file gets
//   "[Language] CurrentLanguage" now (only written: the next start comes up in the language of
//   the "Language" key) (a file that cannot be written changes nothing else), and
//   the windows re-caption themselves;
// - when the dictionary's site-list entry (text 99) of the new language names an existing
//   file, that file and the keyword file beside it become the current lists, read in the
//   filter's order, and the tabs are rebuilt. Lists that cannot be read are reported, and the
//   lists in use before come back: the kiosk goes on filtering as it did, locked as it was.
bool LanguageItemClick(int language, const LanguageChoiceHooks& hooks);

}  // namespace orbeta
