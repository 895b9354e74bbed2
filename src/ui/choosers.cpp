/*
 * Runs GTK's modal file, font and printer choosers and keeps the print settings they share. Each
 * dialog sits behind a hook in one static table. The Choose functions call the hook and treat a
 * missing hook as a cancel. On save they also add the default extension and ask before
 * overwriting. One stored settings object carries the chosen printer and output location.
 */
#include "ui/choosers.h"

#include <gtkmm/printunixdialog.h>

#include <cstdlib>

#include "ui/modal_dialog.h"
#include "language/dictionary.h"
#include "ui/message_dialog.h"
#include "language/text_ids.h"
#include "platform/codepage.h"
#include "platform/file_names.h"
#include "platform/paths.h"
#include "ui/captions.h"

namespace orbeta {
namespace {

std::optional<std::string> RunFileDialog(const FileChoice& choice, Gtk::FileChooserAction action) {
  Gtk::FileChooserDialog dialog(MessageBoxOwner(), Cp1252ToUtf8(choice.title), action);
  dialog.set_modal(true);
  dialog.add_button(MnemonicCaption(text::kCancel), Gtk::RESPONSE_CANCEL);
  dialog.add_button(MnemonicCaption(text::kOk), Gtk::RESPONSE_OK);
  dialog.set_default_response(Gtk::RESPONSE_OK);
  for (const auto& filter : FileFilters(choice.filter)) dialog.add_filter(filter);
  if (!choice.fileName.empty()) {
    // Example: "/tmp/report.txt" opens in "/tmp/" and, when saving, proposes "report.txt". A name
    // without a slash leaves the folder as it is and is proposed whole.
    const std::size_t slash = choice.fileName.rfind('/');
    if (slash != std::string::npos) dialog.set_current_folder(choice.fileName.substr(0, slash + 1));
    // When opening, the dialog preselects the file only if it exists.
    if (action == Gtk::FILE_CHOOSER_ACTION_SAVE)
      dialog.set_current_name(
          Glib::filename_to_utf8(choice.fileName.substr(slash == std::string::npos ? 0 : slash + 1)));
    else if (FileExists(choice.fileName))
      dialog.set_filename(choice.fileName);
  }
  NestedLoop nested;
  if (dialog.run() != Gtk::RESPONSE_OK) return std::nullopt;
  const std::string chosen = dialog.get_filename();
  // A confirmed dialog with no file chosen counts as cancelled.
  if (chosen.empty()) return std::nullopt;
  return chosen;
}

std::optional<std::string> RunFontDialog(const std::string& current) {
  Gtk::FontChooserDialog dialog("", MessageBoxOwner());
  if (!current.empty()) dialog.set_font(current);
  NestedLoop nested;
  if (dialog.run() != Gtk::RESPONSE_OK) return std::nullopt;
  return dialog.get_font();
}

bool RunPrinterDialog() {
  Gtk::PrintUnixDialog dialog(MessageBoxOwner(), "");
  dialog.set_settings(CurrentPrintSettings());
  NestedLoop nested;
  if (dialog.run() != Gtk::RESPONSE_OK) return false;
  // The dialog's settings replace the stored ones, and the selected printer's name is then written
  // into them.
  CurrentPrintSettings() = dialog.get_settings();
  if (const auto printer = dialog.get_selected_printer()) CurrentPrintSettings()->set_printer(printer->get_name());
  return true;
}

}  // namespace

ChooserHooks& Choosers() {
  // Built on the first call and returned by reference, so assigning a member changes what the
  // Choose functions below run.
  static ChooserHooks hooks{
      [](const FileChoice& choice) { return RunFileDialog(choice, Gtk::FILE_CHOOSER_ACTION_OPEN); },
      [](const FileChoice& choice) { return RunFileDialog(choice, Gtk::FILE_CHOOSER_ACTION_SAVE); },
      RunFontDialog,
      RunPrinterDialog,
  };
  return hooks;
}

namespace {

// The file printer writes into the user's documents (home when there is no such folder),
// never into the folder the program was started from.
Glib::RefPtr<Gtk::PrintSettings> NewPrintSettings() {
  auto settings = Gtk::PrintSettings::create();
  const char* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
  // An unset or empty documents folder falls back to the home folder.
  const std::string folder = documents && *documents ? documents : g_get_home_dir();
  g_autofree char* folderUri = g_filename_to_uri(folder.c_str(), nullptr, nullptr);
  g_autofree char* fileUri = g_filename_to_uri((folder + "/" + kPrintFileName).c_str(), nullptr, nullptr);
  // A path that cannot become a URI leaves that setting unset.
  if (folderUri) settings->set(GTK_PRINT_SETTINGS_OUTPUT_DIR, folderUri);
  if (fileUri) settings->set(GTK_PRINT_SETTINGS_OUTPUT_URI, fileUri);
  return settings;
}

}  // namespace

Glib::RefPtr<Gtk::PrintSettings>& CurrentPrintSettings() {
  // Created on first use. Since callers get a reference, RunPrinterDialog's assignment is seen by
  // every later caller.
  static Glib::RefPtr<Gtk::PrintSettings> settings = NewPrintSettings();
  return settings;
}

std::optional<std::string> PrintToFilePath() {
  const char* path = std::getenv("ORBETA_PRINT_TO_FILE");
  // An unset or empty variable gives nothing.
  if (!path || !*path) return std::nullopt;
  return std::string(path);
}

Glib::RefPtr<Gtk::PrintSettings> FilePrinterSettings(const std::string& pdfPath) {
  g_autofree char* uri = g_filename_to_uri(pdfPath.c_str(), nullptr, nullptr);
  // A path that cannot become a URI gives a null settings pointer.
  if (!uri) return {};
  auto settings = Gtk::PrintSettings::create();
  // GTK's file printer goes by its name in the user's language.
  settings->set_printer(g_dgettext("gtk30", "Print to File"));
  settings->set(GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
  settings->set(GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
  return settings;
}

std::vector<Glib::RefPtr<Gtk::FileFilter>> FileFilters(const std::string& filter) {
  std::vector<Glib::RefPtr<Gtk::FileFilter>> filters;
  // Each parsed entry becomes one GTK filter, with its name and patterns converted from
  // Windows-1252.
  for (const FileFilterEntry& entry : ParseFileFilter(filter)) {
    auto gtkFilter = Gtk::FileFilter::create();
    gtkFilter->set_name(Cp1252ToUtf8(entry.name));
    for (const std::string& pattern : entry.patterns) gtkFilter->add_pattern(Cp1252ToUtf8(pattern));
    filters.push_back(gtkFilter);
  }
  return filters;
}

std::optional<std::string> ChooseOpenFile(const FileChoice& choice) {
  const auto& hook = Choosers().openFile;
  // Without a hook, the choice counts as cancelled.
  return hook ? hook(choice) : std::nullopt;
}

std::optional<std::string> ChooseSaveFile(const FileChoice& choice) {
  const auto& hook = Choosers().saveFile;
  std::optional<std::string> chosen = hook ? hook(choice) : std::nullopt;
  if (!chosen) return std::nullopt;
  const std::string path = WithDefaultExtension(*chosen, choice.defaultExt);
  // A new file needs no confirmation. An existing one is named in the question, converted to
  // Windows-1252 like the dictionary text that follows it.
  if (!FileExists(path)) return path;
  const std::string question = Utf8ToCp1252(AsUtf8(path)) + "\n" + Dictionary().GetText(text::kReplaceFile);
  // Any answer but Yes cancels the save.
  if (TranslatedMessageDlg(question, MsgDlgType::Confirmation, mbYes | mbNo) != ModalResult::Yes) return std::nullopt;
  return path;
}

std::optional<std::string> ChooseFont(const std::string& current) {
  const auto& hook = Choosers().font;
  return hook ? hook(current) : std::nullopt;
}

bool ChoosePrinter() {
  const auto& hook = Choosers().printer;
  // False when there is no hook or the printer dialog was cancelled.
  return hook && hook();
}

}  // namespace orbeta
