// The administrator's windows as the main window opens them: the settings dialog, the keyword
// editor from the tabs' menu, the add-site dialog for the page or the domain on screen, each
// given the main window as its AdminHost. It releases the shared editors at the end, and tells
// the window, by its posted messages, what the windows changed.
#pragma once

#include <memory>
#include <string>

#include "ui/admin_host.h"

namespace orbeta {

class TFEdSite;
struct SiteEditorResult;

class AdminCommands {
 public:
  explicit AdminCommands(AdminHost& host);
  ~AdminCommands();
  AdminCommands(const AdminCommands&) = delete;
  AdminCommands& operator=(const AdminCommands&) = delete;

  // The settings dialog, then what its changes need rebuilt; the lock state is applied
  // whatever fails.
  void OptionsClick();
  // The site list editor, on the whole list or at a site (the sites grid's table row, when the
  // grid shows one); the tabs or the grid are rebuilt after it as its changes need.
  void DatabaseClick();
  void EditSite(const std::string& name, int row);
  // The keyword editor over the keyword list; the tabs are rebuilt when it changed them.
  void EditKeywords();
  // The page on screen, or only its domain, into the site list through the add-site dialog.
  void ThePageClick();
  void TheDomainClick();
  // The windows that stay made re-caption themselves.
  void Translate();

 private:
  // A row went into the list: it takes the filter's order, and the sites grid shows the list
  // as it is now.
  void SiteRowAdded();
  TFEdSite& SiteEditor();
  void AfterSiteEditor(const SiteEditorResult& result);

  AdminHost& host_;
  std::unique_ptr<TFEdSite> siteEditor_;  // made on first use, kept for the run
};

}  // namespace orbeta
