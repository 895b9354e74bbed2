// The site list report: its content taken from the site list, and its layout in bands on A4
// landscape pages, in millimetres.
//
// Bands from the top of a page: the title band (page 1 only), the column header (every page),
// one detail band per data row, and the page footer at the foot of every page. A detail band
// grows with its wrapped types and note; a band that fits on no page at all starts a page and
// goes on over the next ones, cut between lines of its text. A list without data rows gives no
// page.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "lists/grid_table.h"

namespace orbeta {

// One font of the report: a Pango font description ("DejaVu Serif", "Arial Italic") whose
// size and weight the band sets.
struct ReportFont {
  std::string family;
  double points = 9;
  bool bold = false;
};

// How high text stands, in millimetres. A width above zero wraps the text at that width;
// zero keeps it on one line.
class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  virtual double Height(std::string_view utf8, const ReportFont& font, double wrapWidth) const = 0;
};

// The detail fields in the order they print, left to right.
enum ReportField { kFieldNumber, kFieldOffered, kFieldName, kFieldTypes, kFieldNote, kFieldDomain, kFieldCount };

struct ReportRow {
  std::array<std::string, kFieldCount> fields;  // UTF-8
};

// Everything the report prints, in UTF-8.
struct ReportContent {
  std::string fontFamily;  // the report font's Pango description
  std::string programName;
  std::string printedAt;
  std::string title;
  std::string siteFile;
  std::array<std::string, kFieldCount> headers;
  std::vector<ReportRow> rows;
};

// The report of `list` (a site list table): every data row, from row 1 to the last, in list
// order, numbered from 1. `title` is Windows-1252; an empty one gives dictionary text 242.
ReportContent SiteListReportContent(const GridTable& list, const std::string& title, const std::string& fontFamily,
                                    const std::string& printedAt);
// The present local date and time as the title band shows them.
std::string ReportPrintedAt();

// The report font of a new report.
inline constexpr const char* kDefaultReportFont = "Arial";

struct PageGeometry {
  double width = 297;  // A4 landscape
  double height = 210;
  double margin = 10;
};

// Column widths of the detail fields, left to right, and the cell padding.
inline constexpr std::array<double, kFieldCount> kReportColumnWidths = {13, 4, 63, 29, 93, 64};
inline constexpr double kCellPaddingX = 1.0;
inline constexpr double kCellPaddingY = 0.8;

// The fonts of the bands, from the report font.
struct ReportFonts {
  ReportFont small, title, file, header, detail, footer;
  explicit ReportFonts(const std::string& family);
};

enum class BandKind { Title, ColumnHeader, Detail, Footer };

struct PlacedBand {
  BandKind kind = BandKind::Detail;
  double top = 0;
  double height = 0;
  int row = -1;  // a detail's index into ReportContent::rows
  // A detail continued from the page before: the height of its text printed there already,
  // which this piece leaves out at its top.
  double offset = 0;
};

struct ReportPage {
  std::vector<PlacedBand> bands;  // top to bottom
};

struct ReportLayout {
  PageGeometry page;
  double left = 0;   // where the bands start
  double width = 0;  // the bands' width: the columns side by side
  std::vector<ReportPage> pages;
};

ReportLayout LayOutReport(const ReportContent& content, const TextMeasure& measure, const PageGeometry& page = {});

}  // namespace orbeta
