#include "admin/options_sequence.h"

#include "app/steps_then_lock.h"
#include "app/window_messages.h"
#include "lists/list_loading.h"
#include "lists/list_state.h"

namespace orbeta {

void OptionsFollowUp(bool settingsApplied, const OptionsFollowUpHooks& hooks) {
  const auto reloadLists = [&hooks] {
    if (!ListFilesChanged) return;
    RunStepsThenLock({LoadKeywordList, LoadSiteList}, [&hooks] { hooks.post(WM_BUILDTABS); });
  };
  const auto refreshTabs = [&hooks, settingsApplied] {
    if (ListFilesChanged) return;
    if (KeywordsChanged) {
      hooks.post(WM_BUILDTABS);
    } else if (SitesChanged || settingsApplied) {
      hooks.post(WM_FILLGRID);
    }
  };
  RunStepsThenLock({hooks.rebuildLaunchMenu, reloadLists, refreshTabs}, hooks.applyLockState);
}

}  // namespace orbeta
