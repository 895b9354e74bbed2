// The administration windows are shown modally: ShowModal runs a nested main loop until the
// window closes, and gives the result it closed with.
//
// Nested windows follow three rules:
// - A window asked to close while a window opened over it still runs (a message box, a file
//   chooser, another dialog) closes only once that window has returned: its own timer or a
//   screen-saver request never pulls a window out from under a running one.
// - Closing hides the window and never destroys it; the caller owns the object and releases it
//   after ShowModal has returned.
// - The window manager's close button closes with Cancel, unless the window says otherwise.
// Any other nested loop (a GTK dialog run, say) is registered with a NestedLoop while it runs,
// so that the windows below it wait for it as well.
#pragma once

#include <gtkmm.h>

#include <chrono>
#include <functional>

namespace orbeta {

// The result of a modal window or a message box, numbered as the buttons that give them.
enum class ModalResult { None = 0, OK, Cancel, Abort, Retry, Ignore, Yes, No, All, NoToAll, YesToAll };

class ModalDialog : public Gtk::Window {
 public:
  // A dialog window kept over `owner` and centred on it.
  explicit ModalDialog(Gtk::Window& owner);
  ~ModalDialog() override;
  ModalDialog(const ModalDialog&) = delete;
  ModalDialog& operator=(const ModalDialog&) = delete;

  // Shows the window and runs until it closes; the close delay starts here.
  ModalResult ShowModal();
  // Asks the window to close with `result`; while a window opened over it still runs, the close
  // happens when that one returns. Does nothing while the window is not shown modally.
  void Close(ModalResult result);
  bool IsOpen() const { return open_; }
  bool ClosePending() const { return open_ && closeAsked_; }

  // After this long shown, the window closes by itself with Cancel; zero: never.
  void SetCloseDelay(std::chrono::milliseconds delay) { closeDelay_ = delay; }
  std::chrono::milliseconds CloseDelay() const { return closeDelay_; }
  // How long the window has been shown by ShowModal.
  std::chrono::milliseconds ShownFor() const;

  // Every window shown modally closes with `result`, the innermost first.
  static void CloseAll(ModalResult result);

  // The number of modal loops running now, innermost included.
  static int RunningLoops();
  // The innermost window shown modally that is still open; null when none is.
  static ModalDialog* Innermost();

 protected:
  // OK (the default button) and Cancel in `row`, right-aligned at the end of `body`. OK runs
  // `onOk`, or closes with OK when there is none; Cancel closes with Cancel.
  void AddOkCancelRow(Gtk::Box& body, Gtk::ButtonBox& row, Gtk::Button& ok, Gtk::Button& cancel,
                      std::function<void()> onOk = {});
  // Their captions in the active language, again after a language change.
  static void CaptionOkCancel(Gtk::Button& ok, Gtk::Button& cancel);

  // Runs just before the window is shown by ShowModal (translation, filling the controls).
  virtual void OnShowModal() {}
  // The window manager's close button: closes with Cancel.
  virtual void OnCloseButton() { Close(ModalResult::Cancel); }

 private:
  friend class NestedLoop;
  static void LoopReturned();
  void FinishClose();
  void RedrawUncovered();
  bool OnDeleteEvent(GdkEventAny* event);

  Gtk::Window& owner_;
  std::chrono::milliseconds closeDelay_{0};
  ModalResult result_ = ModalResult::None;
  bool open_ = false;
  bool closeAsked_ = false;
  Glib::RefPtr<Glib::MainLoop> loop_;
  sigc::connection closeTimer_;
  std::chrono::steady_clock::time_point shownAt_;
};

// Registers a nested loop that is not a ModalDialog for as long as the object lives.
class NestedLoop {
 public:
  NestedLoop();
  ~NestedLoop();
  NestedLoop(const NestedLoop&) = delete;
  NestedLoop& operator=(const NestedLoop&) = delete;
};

}  // namespace orbeta
