/*
 * Fills the desktop lock's hooks with dialogs: an error message box, and a file chooser whose
 * cancel yields an empty path.
 */
#include "browser/desktop_lock_dialogs.h"

#include "ui/choosers.h"
#include "ui/message_dialog.h"

namespace orbeta {

DesktopLockHooks DesktopLockDialogs() {
  DesktopLockHooks hooks;
  hooks.showMessage = [](const std::string& text) { TranslatedMessageDlg(text, MsgDlgType::Error, mbOK); };
  hooks.chooseLibraryFile = [] {
    return ChooseOpenFile({"libdwlgina3.so", "libdwlgina3.so|libdwlgina3.so", "", ""}).value_or(std::string());
  };
  return hooks;
}

}  // namespace orbeta
