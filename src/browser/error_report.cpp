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

// Texts of the core are Windows-1252; the box takes UTF-8.
std::string Utf8Text(const std::string& given) {
  return g_utf8_validate(given.data(), static_cast<gssize>(given.size()), nullptr) ? given : Cp1252ToUtf8(given);
}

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

}  // namespace

void SetErrorBoxParent(Gtk::Window* window) {
  errorBoxParent = window;
  if (!window) errorBox.reset();
}

void ReportError(const std::string& given) {
  const std::string text = Utf8Text(given);
  LogWarning(text);
  try {
    ShowErrorBox(text);
  } catch (...) {
    LogWarning("the error box could not be shown");
  }
}

void ReportErrorAndWait(const std::string& given) {
  const std::string text = Utf8Text(given);
  LogWarning(text);
  try {
    Gtk::MessageDialog box(text, false, Gtk::MESSAGE_ERROR, Gtk::BUTTONS_OK, true);
    if (errorBoxParent) box.set_transient_for(*errorBoxParent);
    box.run();
  } catch (...) {
    LogWarning("the error box could not be shown");
  }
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
