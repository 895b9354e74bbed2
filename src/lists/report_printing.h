// Printing the site list report: on the current printer without a dialog, in our own preview
// window, and the entry points of the site list editor.
//
// The editor's Print command: ShowSiteListPrintDialog(owner) (the dialog that asks for the
// title and the font, then prints or previews). PrintSiteListReport and PreviewSiteListReport
// do the same without that dialog. A list without data rows prints nothing, opens no preview
// and shows no message.
#pragma once

#include <gtkmm.h>

#include <string>

#include "lists/site_list_report.h"

namespace orbeta {

struct ReportChoice {
  std::string title;                      // Windows-1252; empty: dictionary text 242
  std::string font = kDefaultReportFont;  // a Pango font description
};

// The report of the site list as it is now, laid out once for the printer and the preview.
struct PreparedReport {
  ReportContent content;
  ReportLayout layout;
};
PreparedReport PrepareSiteListReport(const ReportChoice& choice);

// Sends the pages on A4 landscape, without a dialog, to the current printer
// (CurrentPrintSettings: a printer, or GTK's file printer and its file), or into the PDF file
// that ORBETA_PRINT_TO_FILE names. True when they went; false when the report has no page (no
// job, no message) or printing failed (the error box says why, a missing printer included).
bool PrintReport(Gtk::Window& owner, const PreparedReport& report);

bool PrintSiteListReport(Gtk::Window& owner, const ReportChoice& choice = {});
// Shows the report in the preview window, modally, over `owner`.
void PreviewSiteListReport(Gtk::Window& owner, const ReportChoice& choice = {});

}  // namespace orbeta
