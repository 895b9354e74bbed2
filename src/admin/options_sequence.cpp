#include "admin/options_sequence.h"

#include <exception>

#include "app/window_messages.h"
#include "lists/list_loading.h"
#include "lists/list_state.h"

namespace orbeta {

void OptionsFollowUp(bool settingsApplied, const OptionsFollowUpHooks& hooks) {
  std::exception_ptr failure;
  const auto step = [&failure](const std::function<void()>& action) {
    try {
      if (action) action();
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  };
  step(hooks.rebuildLaunchMenu);
  if (ListFilesChanged) {
    step(LoadKeywordList);
    step(LoadSiteList);
    hooks.post(WM_BUILDTABS);
  } else if (KeywordsChanged) {
    hooks.post(WM_BUILDTABS);
  } else if (SitesChanged || settingsApplied) {
    hooks.post(WM_FILLGRID);
  }
  if (hooks.applyLockState) hooks.applyLockState();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace orbeta
