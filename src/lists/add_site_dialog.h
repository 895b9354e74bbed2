// The add-site dialog (TFAddSite): the administrator completes the site that the main window
// proposes from the page on screen (PendingSite) before it goes into the site list.
//
// The fields start from PendingSite, the types and the keyword codes empty; "..." chooses the
// keywords (PickKeywords). Add writes the fields and the codes into PendingSite and closes with
// OK; Cancel or the window's close button leave PendingSite as it was. Nothing is checked: the
// caller decides what to add.
#pragma once

#include <gtkmm.h>

#include <functional>
#include <string>

#include "ui/admin_host.h"
#include "ui/modal_dialog.h"

namespace orbeta {

class TFAddSite : public ModalDialog {
 public:
  static constexpr int kHelpTopic = 100;

  struct Hooks {
    // Chooses keywords as PickKeywords does (true: the two were replaced); empty: PickKeywords.
    std::function<bool(std::string& codes, std::string& types)> pickKeywords;
  };

  // Opens over the host's window, which gives its help.
  explicit TFAddSite(AdminHost& host, Hooks hooks = {});

  // The keyword codes chosen so far (Windows-1252, as the site list keeps them).
  const std::string& Codes() const { return codes_; }

  Gtk::Entry& EdNomSite() { return edNomSite_; }
  Gtk::Button& GetType() { return getType_; }
  Gtk::Entry& EdDomaine() { return edDomaine_; }
  Gtk::Entry& EdURL() { return edURL_; }
  Gtk::Entry& EdNote() { return edNote_; }
  Gtk::CheckButton& EdMenu() { return edMenu_; }
  Gtk::Entry& EdTypes() { return edTypes_; }
  Gtk::Button& BtnAdd() { return btnAdd_; }
  Gtk::Button& BtnCancel() { return btnCancel_; }
  Gtk::Button& BtnHelp() { return btnHelp_; }

 private:
  void Layout();
  void GetTypeClick();
  void AddClick();

  AdminHost& host_;
  Hooks hooks_;
  std::string codes_;
  std::string types_;

  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Grid fields_;
  Gtk::Label lSiteName_;
  Gtk::Label lSiteType_;
  Gtk::Label lSiteDomain_;
  Gtk::Label lSiteURL_;
  Gtk::Label lSiteNote_;
  Gtk::Entry edNomSite_;
  Gtk::Entry edTypes_;
  Gtk::Button getType_;
  Gtk::Entry edDomaine_;
  Gtk::Entry edURL_;
  Gtk::Entry edNote_;
  Gtk::CheckButton edMenu_;
  Gtk::ButtonBox buttons_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Button btnAdd_;
  Gtk::Button btnCancel_;
  Gtk::Button btnHelp_;
};

// Shows the dialog over the host's window for PendingSite; true when Add was pressed.
bool ShowAddSiteDialog(AdminHost& host);

}  // namespace orbeta
