#include "browser/admin_commands.h"

#include "admin/settings_dialog.h"
#include "app/window_messages.h"
#include "language/dictionary.h"
#include "language/languages_editor.h"
#include "ui/message_dialog.h"
#include "language/text_ids.h"
#include "lists/add_site_dialog.h"
#include "lists/icon_chooser.h"
#include "lists/keyword_editor.h"
#include "lists/list_state.h"
#include "lists/site_editor.h"
#include "lists/site_list.h"

namespace orbeta {
namespace {

std::string T(int number) { return Dictionary().GetText(number); }

}  // namespace

AdminCommands::AdminCommands(Gtk::Window& window, AdminCommandHooks hooks) : window_(window), hooks_(std::move(hooks)) {
  SetIconChooserSource(&window_, hooks_.siteImages);
  SetKeywordEditorOwner(&window_);
  SetKeywordEditorHelp(hooks_.showHelp);
  SetMessageDlgHelpHook(hooks_.showHelp);
}

AdminCommands::~AdminCommands() {
  siteEditor_.reset();
  SetMessageDlgHelpHook({});
  SetKeywordEditorHelp({});
  SetKeywordEditorOwner(nullptr);
  SetIconChooserSource(nullptr, {});
}

void AdminCommands::OptionsClick() {
  // The languages editor opens over the settings dialog, the innermost modal window.
  const auto editLanguages = [this] {
    Gtk::Window* owner = ModalDialog::Innermost();
    EditLanguages(owner ? *owner : window_, {hooks_.dictionaryLoader});
  };
  OptionsDialogHooks hooks{
      SettingsDialogHooks{hooks_.applySettings, hooks_.applyLockState, hooks_.showHelp, editLanguages},
      hooks_.rebuildLaunchMenu, hooks_.post};
  RunOptionsDialog(window_, hooks);
}

TFEdSite& AdminCommands::SiteEditor() {
  if (!siteEditor_) {
    SiteEditorHooks hooks = DefaultSiteEditorHooks();
    hooks.help = hooks_.showHelp;
    siteEditor_ = std::make_unique<TFEdSite>(window_, std::move(hooks));
  }
  return *siteEditor_;
}

void AdminCommands::DatabaseClick() { AfterSiteEditor(SiteEditor().ShowEditor()); }

void AdminCommands::EditSite(const std::string& name, int row) {
  AfterSiteEditor(SiteEditor().ShowEditorAtSite(name, row));
}

// The sites grid shows table rows by their number: any change of rows refills it.
void AdminCommands::AfterSiteEditor(const SiteEditorResult& result) {
  if (result.rebuild == ListRebuild::CategoryTabs)
    hooks_.post(WM_BUILDTABS);
  else if (result.rebuild == ListRebuild::SitesGrid || result.rowsChanged)
    hooks_.post(WM_FILLGRID);
}

void AdminCommands::EditKeywords() {
  std::string codes, types;
  PickKeywords(codes, types);
  if (KeywordsChanged) hooks_.post(WM_BUILDTABS);
}

void AdminCommands::ThePageClick() {
  PendingSite.Offered = true;
  if (!ShowAddSiteDialog(window_, hooks_.showHelp)) return;
  AddSiteRow(PendingSite);
  SiteRowAdded();
  hooks_.showStatus(T(text::kThePage) + " " + PendingSite.Name + " " + T(text::kAddedToTheList));
}

// Only a domain not yet in the list is added.
void AdminCommands::TheDomainClick() {
  PendingSite.Offered = false;
  PendingSite.HomePage.clear();
  if (!ShowAddSiteDialog(window_, hooks_.showHelp)) return;
  if (FindDomainRow(PendingSite.Domain)) return;
  AddSiteRow(PendingSite);
  SiteRowAdded();
  hooks_.showStatus(T(text::kTheDomain) + " " + PendingSite.Domain + " " + T(text::kAddedToTheList));
}

void AdminCommands::SiteRowAdded() {
  SortSiteListForFilter();
  hooks_.post(WM_FILLGRID);
}

void AdminCommands::Translate() {
  TranslateKeywordEditor();
  if (siteEditor_) siteEditor_->Translate();
}

}  // namespace orbeta
