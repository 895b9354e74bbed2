/*
 * Puts every shared global back to its start value: a default settings record, admin mode off with
 * no password, untitled list files, all change flags false, new list tables, and no pending site,
 * download info or visits.
 */
#include "app/shared_state.h"

#include "app/admin_password.h"
#include "app/settings.h"
#include "lists/download.h"
#include "lists/keyword_list.h"
#include "lists/list_state.h"
#include "lists/site_list.h"
#include "navigation/visit_log.h"

namespace orbeta {

void ResetSharedState() {
  Settings = TSettings{};
  SettingsFile.clear();
  AdminMode = false;
  AdminPassword.clear();
  CurrentSiteFile = "Untitled.edn";
  CurrentKeyFile = "Untitled.key";
  SiteListModified = SitesChanged = KeywordsChanged = ListFilesChanged = KeywordNamesEdited = false;
  SiteList = NewSiteListTable();
  KeywordList = NewKeywordListTable();
  PendingSite = This_Site{};
  DownloadInfos = TDownloadInfos{};
  visitCount = 0;
}

}  // namespace orbeta
