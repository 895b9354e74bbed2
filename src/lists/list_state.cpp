/*
 * Defines the list file names, change flags and load times declared in the header, with their
 * starting values.
 */
#include "lists/list_state.h"

namespace orbeta {

std::string CurrentSiteFile = "Untitled.edn";
std::string CurrentKeyFile = "Untitled.key";
bool SiteListModified = false;
bool SitesChanged = false;
bool KeywordsChanged = false;
bool ListFilesChanged = false;
bool KeywordNamesEdited = false;
std::int64_t SiteListLoadedAt = 0;
std::int64_t KeyListLoadedAt = 0;

}  // namespace orbeta
