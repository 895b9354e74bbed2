// The errors the kiosk meets while it runs: logged under the GLib domain "orbeta" and shown
// in one error box over the kiosk's window. Reporting an error never changes the lock state,
// and no exception goes past a report: on a locked kiosk an ending program uncovers the desktop.
#pragma once

#include <functional>
#include <string>

namespace Gtk {
class Window;
}

namespace orbeta {

// The window the error box stands over; null: errors are only logged.
void SetErrorBoxParent(Gtk::Window* window);

// Logs `text` (UTF-8) and shows it in the error box.
void ReportError(const std::string& text);

// Logs `text` and shows it in a box that the program waits on until its OK is pressed: for
// errors the user must see before the program goes on (at closing, say).
void ReportErrorAndWait(const std::string& text);

// The text of the exception being handled: std::exception, Glib::Error or anything else.
std::string CurrentExceptionText();

// Runs `action`; what it throws is reported, and ends only that action.
void Guarded(const std::function<void()>& action) noexcept;

// Reports every exception that escapes a signal handler of the program (installed once).
void InstallErrorHandler();

}  // namespace orbeta
