// The site list's print dialog (TPrintDlg): the report's title and font, then Print (on the
// current printer, without a dialog) or Preview; the dialog stays open after either. Title
// and font last as long as the dialog.
#pragma once

#include <gtkmm.h>

#include "ui/modal_dialog.h"
#include "lists/report_printing.h"

namespace orbeta {

class TPrintDlg : public ModalDialog {
 public:
  explicit TPrintDlg(Gtk::Window& owner);

  // The title and font as the fields now give them.
  ReportChoice Choice() const;

  Gtk::Entry& EdTitre() { return edTitre_; }
  Gtk::Entry& EdFont() { return edFont_; }
  Gtk::Button& GetFont() { return getFont_; }
  Gtk::Button& BtnPreview() { return btnPreview_; }
  Gtk::Button& BtnPrint() { return btnPrint_; }
  Gtk::Button& BtnCancel() { return btnCancel_; }

 private:
  void Layout();
  void GetFontClick();

  std::string font_ = kDefaultReportFont;

  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Grid fields_;
  Gtk::Label lTitle_, lFont_;
  Gtk::Entry edTitre_, edFont_;
  Gtk::Button getFont_;
  Gtk::ButtonBox buttons_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Button btnPreview_, btnPrint_, btnCancel_;
};

// The site list editor's Print command: the print dialog, shown modally over `owner`.
void ShowSiteListPrintDialog(Gtk::Window& owner);

}  // namespace orbeta
