// The report's preview: our own window, shown modally, with the pages drawn at 120 % by the code
// that prints them, page by page (buttons, or Page Up, Page Down, Home and End), a Print button
// and a Close button. It starts no other program.
#pragma once

#include <gtkmm.h>

#include "ui/modal_dialog.h"
#include "lists/report_printing.h"

namespace orbeta {

class TReportPreview : public ModalDialog {
 public:
  static constexpr double kZoom = 1.2;
  // Screen pixels per millimetre at that zoom, on a screen of 96 pixels to the inch.
  static constexpr double kPixelsPerMm = kZoom * 96 / 25.4;

  // The report must outlive the window.
  TReportPreview(Gtk::Window& owner, const PreparedReport& report);

  int PageCount() const { return static_cast<int>(report_.layout.pages.size()); }
  int CurrentPage() const { return page_; }  // from 0
  // Shows page `page` (from 0), kept within the report.
  void ShowPage(int page);

  Gtk::Button& BtnFirst() { return first_; }
  Gtk::Button& BtnPrior() { return prior_; }
  Gtk::Button& BtnNext() { return next_; }
  Gtk::Button& BtnLast() { return last_; }
  Gtk::Button& BtnPrint() { return print_; }
  Gtk::Button& BtnClose() { return close_; }
  Gtk::Label& PageLabel() { return pageLabel_; }
  Gtk::DrawingArea& Canvas() { return canvas_; }

 private:
  void Layout();
  bool DrawPage(const Cairo::RefPtr<Cairo::Context>& cr);
  bool KeyPress(GdkEventKey* event);

  const PreparedReport& report_;
  int page_ = 0;

  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Box bar_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Button first_, prior_, next_, last_, print_, close_;
  Gtk::Label pageLabel_;
  Gtk::ScrolledWindow scroller_;
  Gtk::DrawingArea canvas_;
};

}  // namespace orbeta
