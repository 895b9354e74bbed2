// The site list report without a display: its content from the list, its pages laid out with
// a measure of fixed character widths, and its pages drawn into a PDF.
#include "lists/site_list_report.h"

#include <gtest/gtest.h>

#include <cmath>

#include "lists/lists_fixture.h"
#include "lists/report_painter.h"
#include "support/pdf_pages.h"

namespace orbeta {
namespace {

// Every character 2 mm wide and every line half its point size high, so heights are exact.
class FixedMeasure : public TextMeasure {
 public:
  double Height(std::string_view utf8, const ReportFont& font, double wrapWidth) const override {
    const double lines = wrapWidth > 0 ? std::max(1.0, std::ceil(2.0 * utf8.size() / wrapWidth)) : 1.0;
    return lines * font.points / 2;
  }
};

// With that measure: a detail line 4.5 mm, a detail band 6.1 mm per line, the title band
// 14.6 mm, the column header 6.1 mm and the footer 6.6 mm; the body ends at 193.4 mm.
constexpr double kBodyBottom = 193.4;
constexpr double kDetailLine = 4.5;
constexpr double kPadding = 2 * kCellPaddingY;

ReportContent Content(int rows, const std::string& note = "", const std::string& types = "") {
  ReportContent content;
  content.fontFamily = "Sans";
  content.title = "Sites";
  content.siteFile = "kiosk.edn";
  for (int row = 0; row < rows; ++row) {
    ReportRow& printed = content.rows.emplace_back();
    printed.fields[kFieldNumber] = std::to_string(row + 1);
    printed.fields[kFieldNote] = note;
    printed.fields[kFieldTypes] = types;
  }
  return content;
}

// The rows each page shows, with every page checked: the title band on page 1 only, then the
// column header, the details in list order one under the other inside the body, the footer at
// the foot.
std::vector<int> CheckedRowsPerPage(const ReportLayout& layout) {
  std::vector<int> perPage;
  int nextRow = 0;
  for (std::size_t page = 0; page < layout.pages.size(); ++page) {
    const auto& bands = layout.pages[page].bands;
    std::size_t at = 0;
    if (page == 0) {
      EXPECT_EQ(bands.at(at++).kind, BandKind::Title);
    }
    EXPECT_EQ(bands.at(at++).kind, BandKind::ColumnHeader) << "page " << page + 1;
    int rows = 0;
    for (; at + 1 < bands.size(); ++at, ++rows) {
      EXPECT_EQ(bands[at].kind, BandKind::Detail);
      // A piece that continues a row is that row again.
      EXPECT_EQ(bands[at].row, bands[at].offset > 0 ? nextRow - 1 : nextRow++);
      EXPECT_NEAR(bands[at].top, bands[at - 1].top + bands[at - 1].height, 1e-9);
      EXPECT_LE(bands[at].top + bands[at].height, kBodyBottom + 1e-9);
    }
    EXPECT_EQ(bands.back().kind, BandKind::Footer);
    EXPECT_NEAR(bands.back().top, kBodyBottom, 1e-9);
    perPage.push_back(rows);
  }
  return perPage;
}

TEST(SiteListReportLayout, RowsFlowOntoPagesAsTheirBandsGrow) {
  const std::string longNote(100, 'n');  // three lines of the note's 45 characters
  struct Case {
    int rows;
    std::string note;
    std::vector<int> perPage;
  } cases[] = {
      {1, "", {1}},          {26, "", {26}},      // page 1 holds 26 one-line rows under the title band
      {27, "", {26, 1}},     {55, "", {26, 29}},  // later pages, with no title band, hold 29
      {56, "", {26, 29, 1}}, {21, longNote, {10, 11}}, {22, longNote, {10, 11, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " rows, note of " + std::to_string(c.note.size()));
    const ReportLayout layout = LayOutReport(Content(c.rows, c.note), FixedMeasure());
    EXPECT_EQ(CheckedRowsPerPage(layout), c.perPage);
  }
}

TEST(SiteListReportLayout, TheTypesAndTheNoteWrapAndTheBandTakesTheLongest) {
  struct Case {
    std::size_t types, note;
    int lines;
  } cases[] = {
      {0, 0, 1},  {13, 45, 1},  // the types column fits 13 characters a line, the note 45
      {14, 0, 2}, {0, 46, 2},  {41, 46, 4}, {14, 140, 4},
  };
  for (const Case& c : cases) {
    const ReportContent content = Content(1, std::string(c.note, 'n'), std::string(c.types, 't'));
    const ReportLayout layout = LayOutReport(content, FixedMeasure());
    const PlacedBand& detail = layout.pages.at(0).bands.at(2);
    EXPECT_NEAR(detail.height, c.lines * kDetailLine + kPadding, 1e-9) << c.types << " " << c.note;
  }
}

// A note higher than a page starts a page and goes on over the next ones, cut between lines:
// each piece starts where the one before stopped, and together they print the whole note.
TEST(SiteListReportLayout, ABandHigherThanAPageGoesOnOverTheNextPages) {
  ReportContent content = Content(3);
  content.rows[1].fields[kFieldNote] = std::string(4000, 'n');  // 88 lines of 45.5 characters
  const ReportLayout layout = LayOutReport(content, FixedMeasure());
  EXPECT_EQ(CheckedRowsPerPage(layout), (std::vector<int>{1, 1, 1, 2}));
  double printed = 0;
  for (const ReportPage& page : layout.pages) {
    for (const PlacedBand& band : page.bands) {
      if (band.kind != BandKind::Detail || band.row != 1) continue;
      EXPECT_NEAR(band.offset, printed, 1e-9);
      const double lines = (band.height - kPadding) / kDetailLine;
      EXPECT_NEAR(lines, std::round(lines), 1e-9);
      printed += band.height - kPadding;
    }
  }
  EXPECT_NEAR(printed, 88 * kDetailLine, 1e-9);
}

TEST(SiteListReportLayout, NoDataRowGivesNoPage) {
  EXPECT_TRUE(LayOutReport(Content(0), FixedMeasure()).pages.empty());
}

class SiteListReportContentTest : public test::ListsTest {
 protected:
  void SetUp() override {
    ListsTest::SetUp();
    const std::pair<int, const char*> texts[] = {{240, "Num"},   {241, "M"},     {242, "Site list"}, {243, "Site name"},
                                                 {244, "Types"}, {245, "Notes"}, {246, "Domain"}};
    for (const auto& [number, text] : texts)
      if (Dictionary().IndexOfNumber(number) == 0) Dictionary().AddEntry(number, {text});
    SiteList = NewSiteListTable();
    CurrentSiteFile = "/kiosk/Caf\xe9.edn";
  }
};

TEST_F(SiteListReportContentTest, EveryDataRowInListOrderNumberedFromOne) {
  AddSite("Zoo", "zoo.example", "http://zoo.example/", "", true);
  AddSite("Caf\xe9", "cafe.example", "http://cafe.example/", "", false);
  SiteList.SetCell(SiteRecord::Types, 2, "Food, Drinks");
  SiteList.SetCell(SiteRecord::Note, 2, "Open \x80 late");
  const ReportContent content = SiteListReportContent(SiteList, "My sites", "Sans", "now");
  EXPECT_EQ(content.title, "My sites");
  EXPECT_EQ(content.programName, "Orbeta");
  EXPECT_EQ(content.siteFile, "/kiosk/Caf\u00e9.edn");
  EXPECT_EQ(content.headers,
            (std::array<std::string, kFieldCount>{"Num", "M", "Site name", "Types", "Notes", "Domain"}));
  ASSERT_EQ(content.rows.size(), 2u);
  EXPECT_EQ(content.rows[0].fields, (std::array<std::string, kFieldCount>{"1", ">", "Zoo", "", "", "zoo.example"}));
  EXPECT_EQ(content.rows[1].fields, (std::array<std::string, kFieldCount>{"2", " ", "Caf\u00e9", "Food, Drinks",
                                                                          "Open \u20ac late", "cafe.example"}));
}

TEST_F(SiteListReportContentTest, AnEmptyTitleGivesTheDictionaryTitleAndAnEmptyRowPrintsItsNumber) {
  SiteList.AppendRow();
  const ReportContent content = SiteListReportContent(SiteList, "", "Sans", "now");
  EXPECT_EQ(content.title, "Site list");
  ASSERT_EQ(content.rows.size(), 1u);
  EXPECT_EQ(content.rows[0].fields, (std::array<std::string, kFieldCount>{"1", "", "", "", "", ""}));
  EXPECT_EQ(LayOutReport(content, FixedMeasure()).pages.size(), 1u);
}

TEST_F(SiteListReportContentTest, ThePdfHasTheLaidOutPagesTitleOnTheFirstAndNumberedFooters) {
  for (int row = 1; row <= 40; ++row) {
    AddSite("Site " + std::to_string(row), "site" + std::to_string(row) + ".example", "http://x/");
    std::string note;
    for (int word = 0; word < row % 7 * 12; ++word) note += "word" + std::to_string(word) + " ";
    SiteList.SetCell(SiteRecord::Note, row, note);
  }
  const ReportContent content = SiteListReportContent(SiteList, "Kiosk sites", "Sans", "01/02/2024 10:00:00");
  const ReportLayout layout = LayOutReport(content, PangoTextMeasure());
  ASSERT_GE(layout.pages.size(), 3u);
  const std::string pdf = ReportPdf(content, layout);
  EXPECT_EQ(test::PdfPageCount(pdf), static_cast<int>(layout.pages.size()));

  test::WriteFile(dir.File("report.pdf"), pdf);
  for (int page = 1; page <= static_cast<int>(layout.pages.size()); ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    const std::string text = test::PdfPageText(dir.File("report.pdf"), page);
    EXPECT_EQ(text.find("Kiosk sites") != std::string::npos, page == 1);
    EXPECT_NE(text.find("Site name"), std::string::npos);
    const PlacedBand& first = layout.pages[page - 1].bands.at(page == 1 ? 2 : 1);
    EXPECT_NE(text.find("site" + std::to_string(first.row + 1) + ".example"), std::string::npos);
    // The footer is the page's last line.
    const std::size_t end = text.find_last_not_of("\n\f ") + 1;
    const std::size_t start = text.find_last_of('\n', end - 1) + 1;
    const std::size_t number = text.find_first_not_of(' ', start);
    EXPECT_EQ(text.substr(number, end - number), std::to_string(page)) << text;
  }
}

}  // namespace
}  // namespace orbeta
