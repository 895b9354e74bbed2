#include "browser/error_report.h"

#include <glibmm/error.h>
#include <glibmm/exceptionhandler.h>
#include <glibmm/main.h>
#include <gtkmm/messagedialog.h>

#include <exception>
#include <memory>
#include <utility>

#include "platform/codepage.h"
#include "platform/event_log.h"

namespace orbeta {
namespace {

Gtk::Window* errorBoxParent = nullptr;
std::unique_ptr<Gtk::MessageDialog> errorBox;

// One box at a time: a further error replaces the text of the box on screen, so a fault that
// repeats cannot cover the kiosk with windows. The box does not block the kiosk.
void ShowErrorBox(const std::string& text) {
  if (!errorBoxParent) return;
  if (!errorBox) {
    errorBox =
        std::make_unique<Gtk::MessageDialog>(*errorBoxParent, text, false, Gtk::MESSAGE_ERROR, Gtk::BUTTONS_OK, false);
    errorBox->signal_response().connect([](int) { Glib::signal_idle().connect_once([] { errorBox.reset(); }); });
  } else {
    errorBox->set_message(text);
  }
  errorBox->show();
  errorBox->present();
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
  LogAndShow(text, [](const std::string& utf8) {
    Gtk::MessageDialog box(utf8, false, Gtk::MESSAGE_ERROR, Gtk::BUTTONS_OK, true);
    if (errorBoxParent) box.set_transient_for(*errorBoxParent);
    box.run();
  });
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
