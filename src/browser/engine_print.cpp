// Printing without a dialog: to the default printer, or into a PDF file through GTK's file
// printer (always so while ORBETA_PRINT_TO_FILE names a file); portrait, with the margins of
// the engine's options.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <utility>

#include "ui/choosers.h"
#include "browser/web_engine.h"
#include "platform/codepage.h"

namespace orbeta::browser {
namespace {

struct PrintWatch {
  std::function<void(bool)> done;
  bool failed = false;
};

}  // namespace

// Builds a portrait page with one margin in millimetres on all four sides and prints without a
// dialog. Null settings leave the operation's own print settings.
void WebEngine::RunPrint(GtkPrintSettings* printSettings, std::function<void(bool)> done) {
  WebKitPrintOperation* operation = webkit_print_operation_new(view_);
  if (printSettings) {
    webkit_print_operation_set_print_settings(operation, printSettings);
  }
  g_autoptr(GtkPageSetup) page = gtk_page_setup_new();
  gtk_page_setup_set_orientation(page, GTK_PAGE_ORIENTATION_PORTRAIT);
  // One value serves every side: a 10 mm option gives a 10 mm border each way.
  const double margin = options_.printMarginMm;
  gtk_page_setup_set_top_margin(page, margin, GTK_UNIT_MM);
  gtk_page_setup_set_bottom_margin(page, margin, GTK_UNIT_MM);
  gtk_page_setup_set_left_margin(page, margin, GTK_UNIT_MM);
  gtk_page_setup_set_right_margin(page, margin, GTK_UNIT_MM);
  webkit_print_operation_set_page_setup(operation, page);
  // The watch lives on the heap until finished, which WebKit emits after failed. It then reports
  // success only when failed never came, and frees the watch and the operation.
  auto* watch = new PrintWatch{std::move(done)};
  g_signal_connect(operation, "failed",
                   G_CALLBACK(+[](WebKitPrintOperation*, GError*, PrintWatch* w) { w->failed = true; }), watch);
  // The operation holds itself until it has finished.
  g_signal_connect(operation, "finished", G_CALLBACK(+[](WebKitPrintOperation* op, PrintWatch* w) {
                     if (w->done) w->done(!w->failed);
                     delete w;
                     g_object_unref(op);
                   }),
                   watch);
  webkit_print_operation_print(operation);
}

void WebEngine::Print(std::function<void(bool ok)> done) {
  // A file named by PrintToFilePath turns every print into a print to that file.
  if (const auto file = PrintToFilePath()) return PrintWith(FilePrinterSettings(*file), std::move(done));
  RunPrint(nullptr, std::move(done));
}

void WebEngine::PrintToFile(const std::string& pdfPath, std::function<void(bool ok)> done) {
  // The path arrives in Windows-1252 and is converted to UTF-8 for GTK.
  PrintWith(FilePrinterSettings(Cp1252ToUtf8(pdfPath)), std::move(done));
}

void WebEngine::PrintWith(const Glib::RefPtr<Gtk::PrintSettings>& settings, std::function<void(bool)> done) {
  // Settings that could not be made report failure at once, without printing.
  if (!settings) {
    if (done) done(false);
    return;
  }
  RunPrint(settings->gobj(), std::move(done));
}

}  // namespace orbeta::browser
