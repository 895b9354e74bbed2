// The file, font and printer dialogs, each behind a hook that tests replace: the defaults run
// GTK's own dialogs, which tests never drive.
#pragma once

#include <gtkmm.h>

#include <functional>
#include <optional>
#include <string>

namespace orbeta {

struct FileChoice {
  std::string title;       // Windows-1252
  std::string filter;      // "Site lists (*.edn)|*.edn|All files|*": name|patterns pairs, patterns split by ";"
  std::string defaultExt;  // "edn", without dot
  std::string fileName;    // the initial path
};

// The file chosen to open; nullopt when cancelled.
std::optional<std::string> ChooseOpenFile(const FileChoice& choice);
// The file chosen to save into, with the default extension added when its name has none. When
// that file exists, a box asks whether to replace it; No gives nullopt, as a cancel does.
std::optional<std::string> ChooseSaveFile(const FileChoice& choice);
// A Pango font name, starting from `current`; nullopt when cancelled.
std::optional<std::string> ChooseFont(const std::string& current);
// The printer set-up: chooses the printer and settings that printing uses (CurrentPrintSettings);
// false when cancelled.
bool ChoosePrinter();

struct ChooserHooks {
  std::function<std::optional<std::string>(const FileChoice&)> openFile, saveFile;
  std::function<std::optional<std::string>(const std::string&)> font;
  std::function<bool()> printer;
};

// The hooks the functions above run; tests replace members. An empty member chooses nothing.
ChooserHooks& Choosers();

// The print settings of the process, as the printer set-up left them. At first the file
// printer writes kPrintFileName in the user's documents folder (home without one).
inline constexpr const char* kPrintFileName = "orbeta-sites.pdf";
Glib::RefPtr<Gtk::PrintSettings>& CurrentPrintSettings();

// The file that every print of the program goes to instead of a printer, as a PDF document:
// $ORBETA_PRINT_TO_FILE when set and not empty (for tests, and kiosks without a printer).
std::optional<std::string> PrintToFilePath();
// Settings for GTK's file printer writing a PDF document to `pdfPath` (a file name as the
// system spells it); null when the path cannot be made an address.
Glib::RefPtr<Gtk::PrintSettings> FilePrinterSettings(const std::string& pdfPath);
// The filter string as GTK filters, in order.
std::vector<Glib::RefPtr<Gtk::FileFilter>> FileFilters(const std::string& filter);

}  // namespace orbeta
