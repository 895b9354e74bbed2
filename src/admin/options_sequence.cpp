/*
 * Runs the steps after the settings dialog through RunStepsThenLock, with the lock state applied
 * last. The list reload and the tab refresh each check ListFilesChanged, so only one of them acts.
 */
#include "admin/options_sequence.h"

#include "app/steps_then_lock.h"
#include "app/window_messages.h"
#include "lists/list_loading.h"
#include "lists/list_state.h"

namespace orbeta {

void OptionsFollowUp(bool settingsApplied, SettingsApplyHost& host) {
  const auto reloadLists = [&host] {
    if (!ListFilesChanged) return;
    RunStepsThenLock({LoadKeywordList, LoadSiteList}, [&host] { host.Post(WM_BUILDTABS); });
  };
  const auto refreshTabs = [&host, settingsApplied] {
    if (ListFilesChanged) return;
    // A keyword change posts a rebuild of the tabs instead of a grid refill.
    if (KeywordsChanged) {
      host.Post(WM_BUILDTABS);
    } else if (SitesChanged || settingsApplied) {
      host.Post(WM_FILLGRID);
    }
  };
  RunStepsThenLock({[&host] { host.RebuildLaunchMenu(); }, reloadLists, refreshTabs},
                   [&host] { host.ApplyLockState(); });
}

}  // namespace orbeta
