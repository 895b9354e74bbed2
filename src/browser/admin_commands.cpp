/*
 * Carries out administrator menu commands through dialogs and list edits, then posts messages to
 * the host window so it rebuilds the category tabs or refills the sites grid. The site editor is
 * created on first use and kept, so later edits reuse it, and it is translated together with the
 * keyword editor. The add-page and add-domain commands both go through the shared PendingSite
 * record, which the add-site dialog fills.
 */
#include "browser/admin_commands.h"

#include "admin/settings_dialog.h"
#include "app/window_messages.h"
#include "language/dictionary.h"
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

AdminCommands::AdminCommands(AdminHost& host) : host_(host) {}

// Drops the owned site editor first, then releases the keyword editor.
AdminCommands::~AdminCommands() {
  siteEditor_.reset();
  ReleaseKeywordEditor();
}

void AdminCommands::OptionsClick() { RunOptionsDialog(host_); }

TFEdSite& AdminCommands::SiteEditor() {
  // The editor is created once, on the host window with the default hooks, and then reused, so its
  // state persists between commands.
  if (!siteEditor_) {
    siteEditor_ = std::make_unique<TFEdSite>(host_.Window(), DefaultSiteEditorHooks(host_));
  }
  return *siteEditor_;
}

void AdminCommands::DatabaseClick() { AfterSiteEditor(SiteEditor().ShowEditor()); }

void AdminCommands::EditSite(const std::string& name, int row) {
  AfterSiteEditor(SiteEditor().ShowEditorAtSite(name, row));
}

// The sites grid shows table rows by their number: any change of rows refills it.
void AdminCommands::AfterSiteEditor(const SiteEditorResult& result) {
  // A category-tab rebuild is posted instead of a grid refill when both would apply.
  if (result.rebuild == ListRebuild::CategoryTabs)
    host_.Post(WM_BUILDTABS);
  else if (result.rebuild == ListRebuild::SitesGrid || result.rowsChanged)
    host_.Post(WM_FILLGRID);
}

void AdminCommands::EditKeywords() {
  std::string codes, types;
  PickKeywords(host_, codes, types);
  // The tabs are rebuilt only when the shared KeywordsChanged flag is set once the picker returns.
  if (KeywordsChanged) host_.Post(WM_BUILDTABS);
}

void AdminCommands::ThePageClick() {
  // Marks the pending site as an offered page. If the dialog is cancelled, nothing is added or
  // posted.
  PendingSite.Offered = true;
  if (!ShowAddSiteDialog(host_)) return;
  AddSiteRow(PendingSite);
  SiteRowAdded();
  host_.ShowStatus(T(text::kThePage) + " " + PendingSite.Name + " " + T(text::kAddedToTheList));
}

// Only a domain not yet in the list is added.
void AdminCommands::TheDomainClick() {
  PendingSite.Offered = false;
  // A domain entry carries no home page.
  PendingSite.HomePage.clear();
  if (!ShowAddSiteDialog(host_)) return;
  if (FindDomainRow(PendingSite.Domain)) return;
  AddSiteRow(PendingSite);
  SiteRowAdded();
  host_.ShowStatus(T(text::kTheDomain) + " " + PendingSite.Domain + " " + T(text::kAddedToTheList));
}

void AdminCommands::SiteRowAdded() {
  // The list is re-sorted before the grid refill is posted, so the grid shows the new row in
  // order.
  SortSiteListForFilter();
  host_.Post(WM_FILLGRID);
}

void AdminCommands::Translate() {
  TranslateKeywordEditor();
  // The site editor is translated only if it has already been created.
  if (siteEditor_) siteEditor_->Translate();
}

}  // namespace orbeta
