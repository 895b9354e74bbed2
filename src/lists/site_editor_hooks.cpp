// The program's own boxes, file dialogs, keyword picker and icon chooser for the site list
// editor.
#include "ui/choosers.h"
#include "ui/message_dialog.h"
#include "lists/icon_chooser.h"
#include "lists/keyword_editor.h"
#include "lists/print_dialog.h"
#include "lists/site_editor.h"

namespace orbeta {

// Fills each hook with the program's own dialogs. The keyword, icon, image and help lambdas keep a
// reference to host, so host must outlive the hooks.
SiteEditorHooks DefaultSiteEditorHooks(AdminHost& host) {
  SiteEditorHooks hooks;
  hooks.confirm = [](const std::string& text, bool withCancel) {
    const unsigned buttons = mbYes | mbNo | (withCancel ? mbCancel : 0u);
    switch (TranslatedMessageDlg(text, MsgDlgType::Confirmation, buttons)) {
      case ModalResult::Yes:
        return EditorAnswer::Yes;
      case ModalResult::No:
        return EditorAnswer::No;
      default:
        // Any other result, such as the box being closed, is Cancel when Cancel was offered and No
        // otherwise.
        return withCancel ? EditorAnswer::Cancel : EditorAnswer::No;
    }
  };
  hooks.inform = [](const std::string& text) { TranslatedMessageDlg(text, MsgDlgType::Information, mbOK); };
  hooks.chooseOpenFile = ChooseOpenFile;
  hooks.chooseSaveFile = ChooseSaveFile;
  // PickKeywords edits copies of the codes and types; a false result gives no selection, so
  // ActOnCell writes nothing.
  hooks.pickKeywords = [&host](const std::string& codes, const std::string& types) -> std::optional<KeywordSelection> {
    KeywordSelection picked{codes, types};
    if (!PickKeywords(host, picked.codes, picked.types)) return std::nullopt;
    return picked;
  };
  hooks.chooseIcon = [&host](int icon) { return ChooseIcon(host, icon); };
  hooks.printerSetup = [] { ChoosePrinter(); };
  // The print dialog stands over the editor, the innermost modal window.
  hooks.print = [] { ShowSiteListPrintDialog(MessageBoxOwner()); };
  hooks.siteImages = [&host] { return host.SiteImages(); };
  hooks.help = [&host](int topic) { host.ShowHelp(topic); };
  return hooks;
}

}  // namespace orbeta
