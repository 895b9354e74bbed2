#include "lists/report_printing.h"

#include <gtk/gtkunixprint.h>

#include <chrono>
#include <functional>

#include "ui/choosers.h"
#include "ui/error_report.h"
#include "ui/modal_dialog.h"
#include "lists/report_painter.h"
#include "lists/report_preview.h"
#include "lists/site_list.h"

namespace orbeta {
namespace {

constexpr auto kPrinterLookup = std::chrono::seconds(10);

Glib::RefPtr<Gtk::PageSetup> A4Landscape() {
  auto setup = Gtk::PageSetup::create();
  setup->set_paper_size_and_default_margins(Gtk::PaperSize(Gtk::PAPER_NAME_A4));
  setup->set_orientation(Gtk::PAGE_ORIENTATION_LANDSCAPE);
  return setup;
}

// One printer lookup; it lives until GTK ends the enumeration, which may outlast our wait.
struct PrinterLookup {
  std::string name;  // empty: the default printer
  Glib::RefPtr<Gtk::Printer> found;
  bool ended = false;
  bool abandoned = false;
};

// The printer of that name (empty: the default one), waited for at most kPrinterLookup: a
// print server that does not answer must not hold the kiosk. Null when none turned up.
Glib::RefPtr<Gtk::Printer> FindPrinter(const std::string& name) {
  auto* lookup = new PrinterLookup{name, {}, false, false};
  gtk_enumerate_printers(
      +[](GtkPrinter* printer, gpointer data) -> gboolean {
        auto* l = static_cast<PrinterLookup*>(data);
        const bool match = l->name.empty() ? gtk_printer_is_default(printer) : l->name == gtk_printer_get_name(printer);
        if (match && !l->abandoned) l->found = Glib::wrap(printer, true);
        return match || l->abandoned;
      },
      lookup,
      +[](gpointer data) {
        auto* l = static_cast<PrinterLookup*>(data);
        if (l->abandoned)
          delete l;
        else
          l->ended = true;
      },
      FALSE);
  bool timedOut = false;
  sigc::connection timer = Glib::signal_timeout().connect(
      [&timedOut] {
        timedOut = true;
        return false;
      },
      std::chrono::duration_cast<std::chrono::milliseconds>(kPrinterLookup).count());
  auto context = Glib::MainContext::get_default();
  NestedLoop nested;
  while (!lookup->found && !lookup->ended && !timedOut) context->iteration(true);
  timer.disconnect();
  Glib::RefPtr<Gtk::Printer> found = lookup->found;
  if (lookup->ended)
    delete lookup;
  else
    lookup->abandoned = true;
  return found;
}

// The file a file printer's settings write into; empty when they name none.
std::string OutputFile(const Glib::RefPtr<Gtk::PrintSettings>& settings) {
  const Glib::ustring uri = settings->get(GTK_PRINT_SETTINGS_OUTPUT_URI);
  if (uri.empty()) return {};
  g_autofree char* file = g_filename_from_uri(uri.c_str(), nullptr, nullptr);
  return file ? file : "";
}

// Runs the operation with `action`; what goes wrong is reported. True when the pages went.
bool RunOperation(Gtk::Window& owner, const PreparedReport& report, Gtk::PrintOperationAction action,
                  const std::function<void(const Glib::RefPtr<Gtk::PrintOperation>&)>& setUp) {
  auto operation = Gtk::PrintOperation::create();
  operation->set_default_page_setup(A4Landscape());
  operation->set_use_full_page(true);  // the pages are drawn from the paper's corner
  operation->set_unit(Gtk::UNIT_MM);
  operation->set_n_pages(static_cast<int>(report.layout.pages.size()));
  setUp(operation);
  std::string failure;
  operation->signal_draw_page().connect([&](const Glib::RefPtr<Gtk::PrintContext>& context, int page) {
    try {
      DrawReportPage(context->get_cairo_context(), report.content, report.layout, page);
    } catch (...) {
      if (failure.empty()) failure = CurrentExceptionText();
      operation->cancel();
    }
  });
  Gtk::PrintOperationResult result = Gtk::PRINT_OPERATION_RESULT_ERROR;
  try {
    NestedLoop nested;
    result = operation->run(action, owner);
  } catch (...) {
    failure = CurrentExceptionText();
  }
  if (!failure.empty()) ReportError(failure);
  return failure.empty() && result == Gtk::PRINT_OPERATION_RESULT_APPLY;
}

// A PDF document of the pages in `path`, written as GTK's file printer would.
bool ExportReport(Gtk::Window& owner, const PreparedReport& report, const std::string& path) {
  return RunOperation(owner, report, Gtk::PRINT_OPERATION_ACTION_EXPORT,
                      [&](const auto& operation) { operation->set_export_filename(path); });
}

}  // namespace

PreparedReport PrepareSiteListReport(const ReportChoice& choice) {
  PreparedReport report{SiteListReportContent(SiteList, choice.title, choice.font, ReportPrintedAt()), {}};
  report.layout = LayOutReport(report.content, PangoTextMeasure());
  return report;
}

bool PrintReport(Gtk::Window& owner, const PreparedReport& report) {
  if (report.layout.pages.empty()) return false;
  if (const auto file = PrintToFilePath()) return ExportReport(owner, report, *file);
  const auto settings = CurrentPrintSettings()->copy();
  const Glib::RefPtr<Gtk::Printer> printer = FindPrinter(settings->get_printer());
  if (!printer) {
    ReportError("No printer found: " + settings->get_printer());
    return false;
  }
  // GTK's own print run never picks the file printer: its file is written here instead.
  if (printer->is_virtual()) {
    const std::string file = OutputFile(settings);
    if (file.empty()) {
      ReportError("The printer " + printer->get_name() + " names no file.");
      return false;
    }
    return ExportReport(owner, report, file);
  }
  settings->set_printer(printer->get_name());
  return RunOperation(owner, report, Gtk::PRINT_OPERATION_ACTION_PRINT,
                      [&](const auto& operation) { operation->set_print_settings(settings); });
}

bool PrintSiteListReport(Gtk::Window& owner, const ReportChoice& choice) {
  return PrintReport(owner, PrepareSiteListReport(choice));
}

void PreviewSiteListReport(Gtk::Window& owner, const ReportChoice& choice) {
  const PreparedReport report = PrepareSiteListReport(choice);
  if (report.layout.pages.empty()) return;
  TReportPreview preview(owner, report);
  preview.ShowModal();
}

}  // namespace orbeta
