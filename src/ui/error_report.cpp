#include "ui/error_report.h"

#include <glibmm/error.h>
#include <glibmm/exceptionhandler.h>
#include <glibmm/main.h>

#include <exception>
#include <memory>
#include <utility>

#include "ui/message_dialog.h"
#include "platform/codepage.h"
#include "platform/event_log.h"

namespace orbeta {
namespace {

Gtk::Window* errorBoxParent = nullptr;
std::unique_ptr<TMessageBox> errorBox;

// The innermost modal window, so that the box can be reached while that one runs; else the
// kiosk's window.
Gtk::Window& ErrorBoxOwner() {
  if (ModalDialog* innermost = ModalDialog::Innermost()) return *innermost;
  return errorBoxParent ? *errorBoxParent : MessageBoxOwner();
}

// One box at a time: a further error replaces the text of the box on screen, so a fault that
// repeats cannot cover the kiosk with windows. The program goes on while the box shows; the box
// is modal only over a modal window, whose input it would otherwise never get.
void ShowErrorBox(const std::string& text) {
  if (!errorBoxParent) return;
  if (!errorBox) {
    errorBox = std::make_unique<TMessageBox>(ErrorBoxOwner(), text, MsgDlgType::Error, mbOK);
    errorBox->Answered = [](ModalResult) { Glib::signal_idle().connect_once([] { errorBox.reset(); }); };
  } else {
    errorBox->SetText(text);
  }
  errorBox->set_transient_for(ErrorBoxOwner());
  errorBox->set_modal(ModalDialog::RunningLoops() > 0);
  errorBox->ShowWithoutWaiting();
}

// Logs the text, then shows it with `show`; a box that cannot be shown is logged as well.
template <typename Show>
void LogAndShow(const std::string& given, Show show) {
  const std::string text = AsUtf8(given);  // texts of the core are Windows-1252
  LogWarning(text);
  try {
    show(text);
  } catch (...) {
    LogWarning("the error box could not be shown");
  }
}

}  // namespace

void SetErrorBoxParent(Gtk::Window* window) {
  errorBoxParent = window;
  if (!window) errorBox.reset();
}

void ReportError(const std::string& text) { LogAndShow(text, ShowErrorBox); }

void ReportErrorAndWait(const std::string& text) {
  // The translated box, given the UTF-8 text as it is.
  LogAndShow(text,
             [](const std::string& utf8) { TMessageBox(ErrorBoxOwner(), utf8, MsgDlgType::Error, mbOK).ShowModal(); });
}

std::string CurrentExceptionText() {
  try {
    throw;
  } catch (const Glib::Error& error) {
    return error.what();
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "unknown error";
  }
}

void Guarded(const std::function<void()>& action) noexcept {
  try {
    action();
  } catch (...) {
    ReportError(CurrentExceptionText());
  }
}

void InstallErrorHandler() {
  static bool installed = false;
  if (std::exchange(installed, true)) return;
  Glib::add_exception_handler([] { ReportError(CurrentExceptionText()); });
}

}  // namespace orbeta
