/*
 * Builds the printed site-list report and lays it out on pages. SiteListReportContent turns the
 * list's Windows-1252 cells, the title and the current site file's name into UTF-8 and numbers
 * each data row. LayOutReport measures each band through the caller's TextMeasure and hands the
 * bands in order to PageFiller. PageFiller keeps the running top of the current page and appends
 * PlacedBand entries to the layout. The column header is placed by LayOutReport on page 1 and by
 * PageFiller::NewPage on every later page, and Finish must come last so that the final page gets
 * its footer.
 */
#include "lists/site_list_report.h"

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "language/dictionary.h"
#include "lists/list_state.h"
#include "lists/site_list.h"
#include "platform/codepage.h"

namespace orbeta {
namespace {

constexpr int kDefaultTitle = 242;
// Dictionary numbers of the column headers, one per detail field, in ReportField order.
constexpr std::array<int, kFieldCount> kHeaderTexts = {240, 241, 243, 244, 245, 246};
// The site list column each detail field prints; the number is the row's own.
constexpr std::array<int, kFieldCount> kFieldColumns = {
    -1, SiteRecord::Offered, SiteRecord::Name, SiteRecord::Types, SiteRecord::Note, SiteRecord::Domain};
// Only the types and note fields wrap. DetailBandHeight measures just these at their column width;
// every other field counts as one line.
constexpr std::array<bool, kFieldCount> kFieldWraps = {false, false, false, true, true, false};

// Dictionary texts are Windows-1252, and the report content is UTF-8.
std::string Text(int number) { return Cp1252ToUtf8(Dictionary().GetText(number)); }

std::string CellText(const GridTable& list, int column, int row) {
  // A column past the table's last one gives an empty field instead of reading outside the table.
  return column < list.ColCount() ? Cp1252ToUtf8(list.Cell(column, row)) : std::string();
}

// One line's height in the font: empty text measured with no wrap width.
double LineHeight(const TextMeasure& measure, const ReportFont& font) { return measure.Height("", font, 0); }

// "Orbeta" over the date at the left; the title over the file name in the centre.
double TitleBandHeight(const ReportContent& content, const ReportFonts& fonts, const TextMeasure& measure) {
  // The left side stacks two small-font lines: the program name and the date.
  const double left = 2 * LineHeight(measure, fonts.small);
  const double centre = measure.Height(content.title, fonts.title, 0) + measure.Height(content.siteFile, fonts.file, 0);
  return std::max(left, centre) + 2 * kCellPaddingY;
}

double DetailBandHeight(const ReportRow& row, const ReportFonts& fonts, const TextMeasure& measure) {
  // Starts from one detail line, so a row whose wrapping fields are empty still gets a line's
  // height.
  double text = LineHeight(measure, fonts.detail);
  for (int field = 0; field < kFieldCount; ++field) {
    if (!kFieldWraps[field]) continue;
    // Padding comes off both sides: the 93 mm note column wraps at 93 - 2 × 1.0 = 91 mm.
    const double wrapWidth = kReportColumnWidths[field] - 2 * kCellPaddingX;
    text = std::max(text, measure.Height(row.fields[field], fonts.detail, wrapWidth));
  }
  return text + 2 * kCellPaddingY;
}

// Fills pages top to bottom, each band below the last, a page ending where its footer starts.
class PageFiller {
 public:
  // The header height, the footer height and one detail line's height, each measured once by
  // LayOutReport.
  PageFiller(ReportLayout& layout, double headerHeight, double footerHeight, double lineHeight)
      : layout_(layout), headerHeight_(headerHeight), footerHeight_(footerHeight), lineHeight_(lineHeight) {}

  // Non-detail bands never move to a new page; they are clipped to the room left above the footer.
  // Their row stays -1.
  void Place(BandKind kind, double height, int row = -1) {
    // The first band opens page 1, which gets no repeated header, since pages.size() is 1.
    if (layout_.pages.empty()) NewPage();
    if (kind == BandKind::Detail) {
      PlaceDetail(height, row);
      return;
    }
    const double placed = std::min(height, BodyBottom() - y_);
    layout_.pages.back().bands.push_back({kind, y_, placed, row});
    y_ += placed;
  }

  void NewPage() {
    // The page being left gets its footer at BodyBottom, the fixed top of the footer area, not
    // under its last band.
    if (!layout_.pages.empty()) CloseFooter();
    layout_.pages.emplace_back();
    y_ = layout_.page.margin;
    detailsOnPage_ = 0;
    // This call goes through the non-detail branch of Place, at the new page's y_, so the header
    // heads every page after the first.
    if (layout_.pages.size() > 1) Place(BandKind::ColumnHeader, headerHeight_);
  }

  void Finish() {
    if (!layout_.pages.empty()) CloseFooter();
  }

 private:
  // A detail that does not fit under the details before it starts a page; one higher than a
  // page goes on over the next pages in pieces of whole text lines.
  void PlaceDetail(double height, int row) {
    // A detail starts a new page only when details are already on this one. A band too tall for an
    // empty page stays and is cut into pieces, instead of opening blank pages.
    if (y_ + height > BodyBottom() && detailsOnPage_ > 0) NewPage();
    ++detailsOnPage_;
    const double text = height - 2 * kCellPaddingY;
    double offset = 0;
    for (;;) {
      const double room = BodyBottom() - y_;
      const double rest = text - offset;
      // Counts the whole text lines that fit in the room left after padding, at least one. The
      // 1e-9 lets an exact fit count. With 20 mm of room, 0.8 mm padding and 4 mm lines: (20 -
      // 1.6) / 4 = 4.6, so 4 lines and a 16 mm piece.
      const double lines = std::max(1.0, std::floor((room - 2 * kCellPaddingY) / lineHeight_ + 1e-9));
      const double piece = std::min(lines * lineHeight_, rest);
      // The rest fits, or cannot be cut into lines: it goes here, cut at the footer.
      if (rest + 2 * kCellPaddingY <= room + 1e-9 || !(piece > 0)) {
        // A band taller than the room left is clipped at the footer.
        const double placed = std::min(rest + 2 * kCellPaddingY, room);
        layout_.pages.back().bands.push_back({BandKind::Detail, y_, placed, row, offset});
        y_ += placed;
        return;
      }
      // Each piece carries its own padding. Offset records the text height already printed, so the
      // next piece starts below it.
      layout_.pages.back().bands.push_back({BandKind::Detail, y_, piece + 2 * kCellPaddingY, row, offset});
      offset += piece;
      NewPage();
      // NewPage reset the count; the continued detail now counts as a detail on the new page.
      ++detailsOnPage_;
    }
  }

  // The y where the footer starts. With the default page geometry this is 200 mm minus the
  // footer's height.
  double BodyBottom() const { return layout_.page.height - layout_.page.margin - footerHeight_; }
  void CloseFooter() { layout_.pages.back().bands.push_back({BandKind::Footer, BodyBottom(), footerHeight_, -1}); }

  ReportLayout& layout_;
  double headerHeight_;
  double footerHeight_;
  double lineHeight_;
  double y_ = 0;
  int detailsOnPage_ = 0;
};

}  // namespace

// Sizes are in points; only the header and footer fonts are bold.
ReportFonts::ReportFonts(const std::string& family)
    : small{family, 8, false},
      title{family, 16, false},
      file{family, 10, false},
      header{family, 9, true},
      detail{family, 9, false},
      footer{family, 10, true} {}

ReportContent SiteListReportContent(const GridTable& list, const std::string& title, const std::string& fontFamily,
                                    const std::string& printedAt) {
  ReportContent content;
  content.fontFamily = fontFamily;
  content.programName = "Orbeta";
  content.printedAt = printedAt;
  // The caller's title is Windows-1252 and is converted here. Text already converts the
  // dictionary's default title.
  content.title = title.empty() ? Text(kDefaultTitle) : Cp1252ToUtf8(title);
  content.siteFile = Cp1252ToUtf8(CurrentSiteFile);
  for (int field = 0; field < kFieldCount; ++field) content.headers[field] = Text(kHeaderTexts[field]);
  // Row 0 of the list holds the titles, so list row n becomes content.rows[n - 1] and is printed
  // with the number n.
  for (int row = 1; row < list.RowCount(); ++row) {
    ReportRow& printed = content.rows.emplace_back();
    // The number field comes from the row index, not a cell. kFieldColumns holds -1 there, and the
    // loop below starts at kFieldOffered, so -1 never reaches CellText.
    printed.fields[kFieldNumber] = std::to_string(row);
    for (int field = kFieldOffered; field < kFieldCount; ++field)
      printed.fields[field] = CellText(list, kFieldColumns[field], row);
  }
  return content;
}

std::string ReportPrintedAt() {
  g_autoptr(GDateTime) now = g_date_time_new_now_local();
  // "%x %X" formats the date and the time in the locale's own style. A null result from GLib gives
  // an empty string.
  g_autofree char* text = g_date_time_format(now, "%x %X");
  return text ? text : "";
}

ReportLayout LayOutReport(const ReportContent& content, const TextMeasure& measure, const PageGeometry& page) {
  ReportLayout layout;
  layout.page = page;
  // The columns add up to 13 + 4 + 63 + 29 + 93 + 64 = 266 mm, so on the 297 mm page the bands
  // start at (297 - 266) / 2 = 15.5 mm.
  layout.width = std::accumulate(kReportColumnWidths.begin(), kReportColumnWidths.end(), 0.0);
  layout.left = (page.width - layout.width) / 2;
  // Without rows, the layout keeps its geometry and column width but has no pages.
  if (content.rows.empty()) return layout;

  const ReportFonts fonts(content.fontFamily);
  const double headerHeight = LineHeight(measure, fonts.header) + 2 * kCellPaddingY;
  const double footerHeight = LineHeight(measure, fonts.footer) + 2 * kCellPaddingY;
  PageFiller filler(layout, headerHeight, footerHeight, LineHeight(measure, fonts.detail));
  // The title band opens page 1; the header and the details follow it down the page.
  filler.Place(BandKind::Title, TitleBandHeight(content, fonts, measure));
  filler.Place(BandKind::ColumnHeader, headerHeight);
  for (int row = 0; row < static_cast<int>(content.rows.size()); ++row)
    filler.Place(BandKind::Detail, DetailBandHeight(content.rows[row], fonts, measure), row);
  filler.Finish();
  return layout;
}

}  // namespace orbeta
