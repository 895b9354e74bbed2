// Taking changed files into the running kiosk, all or nothing: the settings file read again as
// at the start, then the site and keyword lists when their files changed or the settings name
// other ones. A file that is missing, unreadable or faulty changes nothing at all (settings,
// lists and the lock state stay as they were) and the log says why; otherwise the main window
// applies the new settings and rebuilds its tabs, the lock state last.
#pragma once

#include <string>
#include <vector>

#include "admin/settings_apply_host.h"

namespace orbeta {

struct ReloadResult {
  bool applied = false;
  bool homePageChanged = false;
  std::string refusal;  // why nothing changed; empty when applied
};

// `listsChanged`: the site or keyword list file has new content. Logs the outcome as the
// ChangesApplied or ChangesRefused event. A failure while the window applies the settings is
// thrown once the lock state has been applied.
ReloadResult ReloadChangedFiles(bool listsChanged, SettingsApplyHost& host);

}  // namespace orbeta
