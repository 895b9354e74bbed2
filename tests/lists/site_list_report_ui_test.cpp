// The site list report on the test X server: printed without a dialog into a file printer,
// nothing at all for a list without data rows, our own preview window and the print dialog.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "ui/choosers.h"
#include "lists/lists_fixture.h"
#include "lists/print_dialog.h"
#include "lists/report_preview.h"
#include "lists/report_printing.h"

#include "support/message_boxes.h"
#include "support/pdf_pages.h"
#include "support/ui_pump.h"

namespace orbeta {
namespace {

using test::PumpUntil;
namespace fs = std::filesystem;

// The processes this test program has started and that still run.
std::string ChildProcesses() {
  // Each thread of this process has a children file under /proc/self/task listing the child
  // processes it started. Concatenating them all gives a text that changes whenever a new program
  // is started and still runs.
  std::string children;
  for (const auto& task : fs::directory_iterator("/proc/self/task")) {
    std::ifstream in(task.path() / "children");
    children += std::string(std::istreambuf_iterator<char>(in), {});
  }
  return children;
}

// Each test runs against a shown owner window, language 2 and a fresh site table. Print settings,
// message-box answers and the language are put back afterwards.
class SiteListReportUiTest : public test::ListsTest {
 protected:
  void SetUp() override {
    Gtk::Main::init_gtkmm_internals();
    // The dictionary is loaded from the build directory only when number 316 gives index 0, so a
    // dictionary already loaded by an earlier test is kept.
    if (Dictionary().IndexOfNumber(316) == 0) Dictionary().LoadFromFile(std::string(ORBETA_BIN_DIR) + "/Orbeta.stm");
    // The active language is saved before language 2 is selected, and TearDown restores it last,
    // after the base TearDown, so the two are undone in reverse order.
    savedLanguage_ = Dictionary().ActiveLanguage();
    Dictionary().SelectLanguage(2);
    ListsTest::SetUp();
    // The first test overwrites CurrentPrintSettings with a file printer, so the settings are
    // saved here and put back in TearDown.
    savedSettings_ = CurrentPrintSettings();
    SiteList = NewSiteListTable();
    CurrentSiteFile = "kiosk.edn";
    // Dialogs need a mapped owner window, so one is shown before any report call.
    owner_.set_default_size(400, 300);
    owner_.show();
    // Any message box fails the test. It is still answered OK so that a modal flow returns instead
    // of waiting for a click.
    test::AnswerMessageBoxes([](const std::string& title, const std::string& text) {
      ADD_FAILURE() << "message box: " << title << ": " << text;
      return ModalResult::OK;
    });
  }
  void TearDown() override {
    test::ResetMessageBoxAnswers();
    CurrentPrintSettings() = savedSettings_;
    ListsTest::TearDown();
    Dictionary().SelectLanguage(savedLanguage_);
  }

  // Sites whose notes take from one to seven lines.
  static void AddSites(int count) {
    for (int row = 1; row <= count; ++row) {
      AddSite("Site " + std::to_string(row), "site" + std::to_string(row) + ".example", "http://x/");
      // The note length is row % 7 * 60 characters plus " end": row 3 gets 180 'n's, and row 7
      // gets none, so only " end".
      SiteList.SetCell(SiteRecord::Note, row, std::string(row % 7 * 60, 'n') + " end");
    }
  }

  // Shows `dialog` while `drive` works it.
  static void Run(ModalDialog& dialog, const std::function<void()>& drive) {
    // The idle callback runs only once ShowModal's loop is running. It waits for the dialog to be
    // mapped and then drives it. If the dialog is still open, it is cancelled so that ShowModal
    // returns and the test cannot hang.
    Glib::signal_idle().connect_once([&] {
      ASSERT_TRUE(PumpUntil([&] { return dialog.get_mapped(); }));
      drive();
      if (dialog.IsOpen()) dialog.Close(ModalResult::Cancel);
    });
    dialog.ShowModal();
  }

  Gtk::Window owner_;
  Glib::RefPtr<Gtk::PrintSettings> savedSettings_;
  TLanguage savedLanguage_ = 1;
};

TEST_F(SiteListReportUiTest, PrintsTheLaidOutPagesOnTheCurrentPrinterOrTheFileOfTheEnvironment) {
  AddSites(45);
  // The page count of the laid-out report is the reference for both printed files. With 45 sites
  // it must be at least 3, so that first, middle and last pages differ.
  const std::size_t pages = PrepareSiteListReport({}).layout.pages.size();
  ASSERT_GE(pages, 3u);
  const std::string chosen = dir.File("chosen.pdf");
  const std::string forced = dir.File("forced.pdf");
  // The printer set-up chose the file printer; then the environment sends every print elsewhere.
  CurrentPrintSettings() = FilePrinterSettings(chosen);
  ASSERT_TRUE(PrintSiteListReport(owner_));
  {
    // The variable is scoped so it only covers the second print. The first print, done before it,
    // went to the file printer chosen in the settings.
    test::ScopedEnv env("ORBETA_PRINT_TO_FILE", forced);
    ASSERT_TRUE(PrintSiteListReport(owner_, {"Other title", kDefaultReportFont}));
  }
  for (const std::string& pdf : {chosen, forced}) {
    // Printing may finish after the call returns, so the loop pumps events until each file exists
    // and has at least one page.
    ASSERT_TRUE(PumpUntil([&] { return fs::exists(pdf) && test::PdfPageCount(test::ReadFile(pdf)) > 0; })) << pdf;
    EXPECT_EQ(test::PdfPageCount(test::ReadFile(pdf)), static_cast<int>(pages)) << pdf;
  }
  EXPECT_NE(test::PdfPageText(chosen, 1).find("Site list"), std::string::npos);  // an empty title's
  EXPECT_NE(test::PdfPageText(forced, 1).find("Other title"), std::string::npos);
  // The 45th site is on the last page, so the whole list was printed.
  EXPECT_NE(test::PdfPageText(forced, static_cast<int>(pages)).find("site45.example"), std::string::npos);
}

TEST_F(SiteListReportUiTest, AListWithoutDataRowsPrintsNothingAndShowsNothing) {
  const std::string pdf = dir.File("empty.pdf");
  test::ScopedEnv env("ORBETA_PRINT_TO_FILE", pdf);
  // With no data rows the print call returns false.
  EXPECT_FALSE(PrintSiteListReport(owner_));
  PreviewSiteListReport(owner_);  // returns at once: no window to wait on
  EXPECT_EQ(ModalDialog::Innermost(), nullptr);
  // The condition never becomes true, so this simply pumps events for 300 ms. An asynchronous
  // print would have time to write the file before the check below.
  PumpUntil([] { return false; }, std::chrono::milliseconds(300));
  EXPECT_FALSE(fs::exists(pdf));
}

TEST_F(SiteListReportUiTest, ThePreviewIsOurWindowWithThePagesAndStartsNoProgram) {
  AddSites(45);
  const std::string before = ChildProcesses();
  bool shown = false;
  Glib::signal_idle().connect_once([&] {
    // The callback runs inside the preview's own modal loop, so the innermost dialog is the
    // preview.
    auto* preview = dynamic_cast<TReportPreview*>(ModalDialog::Innermost());
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return preview->get_mapped() && preview->Canvas().get_mapped(); }));
    shown = true;
    EXPECT_EQ(preview->get_title(), "Preview");
    const int pages = preview->PageCount();
    ASSERT_GE(pages, 3);
    EXPECT_EQ(preview->PageLabel().get_text(), "Page 1 / " + std::to_string(pages));
    EXPECT_FALSE(preview->BtnPrior().get_sensitive());
    int width = 0;
    int height = 0;
    preview->Canvas().get_size_request(width, height);  // A4 landscape at 120 %, in a grey border
    // 297 mm of paper width times pixels per mm, rounded to the nearest pixel by the +0.5, plus 24
    // pixels of border.
    EXPECT_EQ(width, static_cast<int>(297 * TReportPreview::kPixelsPerMm + 0.5) + 24);

    // Each click is followed by the expected zero-based page. Next moves 0 to 1 and Last jumps to
    // pages-1. Next on the last page stays there, Prior gives pages-2 and First returns to 0. The
    // label shown to the user counts from 1.
    struct Step {
      Gtk::Button* button;
      int page;
    } steps[] = {{&preview->BtnNext(), 1},
                 {&preview->BtnLast(), pages - 1},
                 {&preview->BtnNext(), pages - 1},
                 {&preview->BtnPrior(), pages - 2},
                 {&preview->BtnFirst(), 0}};
    for (const Step& step : steps) {
      step.button->clicked();
      EXPECT_EQ(preview->CurrentPage(), step.page);
    }
    EXPECT_EQ(preview->PageLabel().get_text(), "Page 1 / " + std::to_string(pages));
    EXPECT_FALSE(preview->BtnFirst().get_sensitive());
    EXPECT_TRUE(preview->BtnLast().get_sensitive());

    // The page drawn is the paper with the report's ink on it.
    auto surface =
        Cairo::ImageSurface::create(Cairo::FORMAT_RGB24, preview->Canvas().get_width(), preview->Canvas().get_height());
    // The canvas is drawn into an RGB24 image of its own size, so the pixels can be read without a
    // screen.
    gtk_widget_draw(GTK_WIDGET(preview->Canvas().gobj()), Cairo::Context::create(surface)->cobj());
    surface->flush();
    int dark = 0;
    for (int y = 0; y < surface->get_height(); ++y)
      for (int x = 0; x < surface->get_width(); ++x)
        if ((surface->get_data()[y * surface->get_stride() + 4 * x] & 0xff) < 64) ++dark;
    EXPECT_GT(dark, 1000);

    EXPECT_EQ(ChildProcesses(), before);
    preview->BtnClose().clicked();
  });
  PreviewSiteListReport(owner_);
  // Shown proves that the callback reached the mapped preview and did not stop at an assert.
  EXPECT_TRUE(shown);
  EXPECT_EQ(ModalDialog::Innermost(), nullptr);
}

TEST_F(SiteListReportUiTest, ThePrintDialogTakesTitleAndFontPrintsAndStaysOpen) {
  AddSites(3);
  const std::string pdf = dir.File("dialog.pdf");
  test::ScopedEnv env("ORBETA_PRINT_TO_FILE", pdf);
  std::vector<std::string> fontsAsked;
  // The font chooser is replaced by a stub that records the font it was opened with and always
  // answers "DejaVu Serif 12". The saved chooser is restored after the dialog closes.
  const auto savedFontChooser = Choosers().font;
  Choosers().font = [&](const std::string& current) -> std::optional<std::string> {
    fontsAsked.push_back(current);
    return "DejaVu Serif 12";
  };
  TPrintDlg dialog(owner_);
  Run(dialog, [&] {
    EXPECT_EQ(dialog.get_title(), "Print");
    EXPECT_EQ(dialog.EdTitre().get_text(), "Site list");
    EXPECT_EQ(dialog.EdFont().get_text(), kDefaultReportFont);
    dialog.GetFont().clicked();
    EXPECT_EQ(dialog.EdFont().get_text(), "DejaVu Serif 12");
    dialog.EdTitre().set_text("Caf\u00e9 sites");
    EXPECT_EQ(dialog.Choice().title, "Caf\xe9 sites");
    EXPECT_EQ(dialog.Choice().font, "DejaVu Serif 12");
    dialog.BtnPrint().clicked();
    // Printing leaves the dialog open, so Cancel has to close it.
    EXPECT_TRUE(dialog.IsOpen());
    dialog.BtnCancel().clicked();
  });
  Choosers().font = savedFontChooser;
  // The chooser was asked exactly once, and the current font it was given was the default report
  // font.
  EXPECT_EQ(fontsAsked, std::vector<std::string>{kDefaultReportFont});
  ASSERT_TRUE(PumpUntil([&] { return fs::exists(pdf) && test::PdfPageCount(test::ReadFile(pdf)) > 0; }));
  EXPECT_NE(test::PdfPageText(pdf, 1).find("Caf\u00e9 sites"), std::string::npos);
}

}  // namespace
}  // namespace orbeta
