/*
 * Implements the preview dialog: a bar of page buttons, a page label, Print and Close sits above a
 * scrolled drawing area sized to the paper plus a grey margin. Every way of turning pages
 * (buttons, keys, the constructor) goes through ShowPage, which clamps the page, enables the
 * buttons, rewrites the label and queues a redraw. DrawPage then paints the grey margin and the
 * white paper in pixels, and scales the context to millimetres before handing the page to
 * DrawReportPage.
 */
#include "lists/report_preview.h"

#include <algorithm>
#include <cmath>

#include "ui/error_report.h"
#include "language/dictionary.h"
#include "lists/report_painter.h"
#include "platform/codepage.h"
#include "ui/captions.h"

namespace orbeta {
namespace {

constexpr int kPreviewCaption = 238;
constexpr int kPrintCaption = 239;
constexpr int kCloseCaption = 247;
constexpr int kPageText = 248;
// Added once on each side in the size request and as the drawing offset, so the canvas is paper
// plus twice this gap.
constexpr int kPaperGap = 12;  // pixels of grey around the paper

// A dictionary text without its accelerator mark.
Glib::ustring PlainText(int number) {
  std::string text = Dictionary().GetText(number);
  // Dictionary captions may carry '&' before an accelerator letter, which would otherwise show
  // literally.
  std::erase(text, '&');
  return Cp1252ToUtf8(text);
}

// Rounds millimetres to screen pixels at the preview zoom: a 297 mm width gives about 1347 pixels.
int Pixels(double mm) { return static_cast<int>(std::lround(mm * TReportPreview::kPixelsPerMm)); }

}  // namespace

TReportPreview::TReportPreview(Gtk::Window& owner, const PreparedReport& report) : ModalDialog(owner), report_(report) {
  set_title(PlainText(kPreviewCaption));
  // A wide page is capped at 1100 pixels (1347 + 24 + 24 = 1395 becomes 1100), and the scroller
  // covers the rest.
  set_default_size(std::min(Pixels(report_.layout.page.width) + 2 * kPaperGap + 24, 1100), 760);
  first_.signal_clicked().connect([this] { ShowPage(0); });
  prior_.signal_clicked().connect([this] { ShowPage(page_ - 1); });
  next_.signal_clicked().connect([this] { ShowPage(page_ + 1); });
  last_.signal_clicked().connect([this] { ShowPage(PageCount() - 1); });
  print_.signal_clicked().connect([this] { Guarded([this] { PrintReport(*this, report_); }); });
  close_.signal_clicked().connect([this] { Close(ModalResult::Cancel); });
  canvas_.signal_draw().connect(sigc::mem_fun(*this, &TReportPreview::DrawPage));
  // Passing false runs this handler before the window's default key handling, so the paging keys
  // reach it first.
  signal_key_press_event().connect(sigc::mem_fun(*this, &TReportPreview::KeyPress), false);
  Layout();
  ShowPage(0);
}

void TReportPreview::Layout() {
  // Plain marks: a kiosk may have no icon theme.
  const std::pair<Gtk::Button*, const char*> arrows[] = {
      {&first_, "|<"}, {&prior_, "<"}, {&next_, ">"}, {&last_, ">|"}};
  for (const auto& [button, mark] : arrows) {
    button->set_label(mark);
    button->set_can_focus(false);
    bar_.pack_start(*button, false, false);
  }
  bar_.pack_start(pageLabel_, false, false, 12);
  print_.set_label(MnemonicCaption(kPrintCaption));
  close_.set_label(MnemonicCaption(kCloseCaption));
  for (Gtk::Button* button : {&close_, &print_}) {
    button->set_use_underline(true);
    bar_.pack_end(*button, false, false);
  }
  bar_.set_spacing(4);
  bar_.set_border_width(4);
  canvas_.set_size_request(Pixels(report_.layout.page.width) + 2 * kPaperGap,
                           Pixels(report_.layout.page.height) + 2 * kPaperGap);
  scroller_.add(canvas_);
  body_.pack_start(bar_, false, false);
  body_.pack_start(scroller_, true, true);
  add(body_);
  body_.show_all();
}

void TReportPreview::ShowPage(int page) {
  // std::max keeps the upper bound at 0 or above when there are no pages, because std::clamp needs
  // low ≤ high.
  page_ = std::clamp(page, 0, std::max(PageCount() - 1, 0));
  first_.set_sensitive(page_ > 0);
  prior_.set_sensitive(page_ > 0);
  next_.set_sensitive(page_ + 1 < PageCount());
  last_.set_sensitive(page_ + 1 < PageCount());
  pageLabel_.set_text(PlainText(kPageText) + " " + std::to_string(page_ + 1) + " / " + std::to_string(PageCount()));
  canvas_.queue_draw();
}

bool TReportPreview::DrawPage(const Cairo::RefPtr<Cairo::Context>& cr) {
  Guarded([&] {
    cr->set_source_rgb(0.5, 0.5, 0.5);
    cr->paint();
    // The paper rectangle is filled in pixels, before the millimetre scale is applied below.
    cr->translate(kPaperGap, kPaperGap);
    cr->set_source_rgb(1, 1, 1);
    cr->rectangle(0, 0, Pixels(report_.layout.page.width), Pixels(report_.layout.page.height));
    cr->fill();
    // A report without pages shows only the blank paper.
    if (PageCount() == 0) return;
    cr->scale(kPixelsPerMm, kPixelsPerMm);
    DrawReportPage(cr, report_.content, report_.layout, page_);
  });
  return true;
}

bool TReportPreview::KeyPress(GdkEventKey* event) {
  switch (event->keyval) {
    case GDK_KEY_Page_Down:
      ShowPage(page_ + 1);
      return true;
    case GDK_KEY_Page_Up:
      ShowPage(page_ - 1);
      return true;
    case GDK_KEY_Home:
      ShowPage(0);
      return true;
    case GDK_KEY_End:
      ShowPage(PageCount() - 1);
      return true;
    case GDK_KEY_Escape:
      Close(ModalResult::Cancel);
      return true;
    default:
      return false;
  }
}

}  // namespace orbeta
