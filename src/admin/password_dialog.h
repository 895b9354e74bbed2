// The administrator's password dialog: a small borderless window, kept above the others and
// centred on the main window, that asks for the password and sets AdminMode from the answer.
//
// While the dialog is open:
// - OK, or Enter typed into any window of the program: AdminMode becomes true exactly when the
//   entry equals AdminPassword (case-sensitive, whole string); any other entry, an empty one
//   included, turns it off, and a wrong one that is not empty is logged as a failed unlock.
//   The dialog closes with Result::OK.
// - Cancel, or Escape typed into any window: closes with Result::Cancel; AdminMode unchanged.
// - After the close delay (60 seconds) it closes by itself with Result::OK; AdminMode unchanged.
// - Unless visitors may quit ("New Window"), the window manager's close request and minimise,
//   maximise and full-screen changes are refused or undone while the kiosk is locked.
// - The owner window hiding closes it with Result::Cancel.
// Once closed, Enter and Escape change nothing, even if the owner keeps the dialog.
// The caller re-applies the lock state after ShowModal returns, whatever the result.
// It is a ModalDialog: a box opened over it (an error, say) returns before it closes.
#pragma once

#include <gtkmm.h>

#include <chrono>
#include <functional>
#include <string_view>

#include "ui/event_hooks.h"
#include "ui/modal_dialog.h"

namespace orbeta {

// What the dialog asks of the main window.
struct PasswordDlgHooks {
  std::function<void()> homeClick;  // the main window's Home command
  // Reads the password store again before an entry is compared, so that a password changed
  // by another program meanwhile is the one that holds.
  std::function<void()> refreshPassword;
};

class TPasswordDlg : public ModalDialog {
 public:
  enum class Result { OK, Cancel };

  static constexpr std::chrono::milliseconds kCloseDelay{60000};

  // Modal for `owner` and centred on it; captions from the dictionary.
  explicit TPasswordDlg(Gtk::Window& owner, PasswordDlgHooks hooks = {});
  ~TPasswordDlg() override;

  // Shows the dialog with the keyboard focus in the entry, runs a nested main loop until it
  // closes, and gives the way it closed. The close delay starts here.
  Result ShowModal();

  // The time after which the open dialog closes by itself, with OK (the answer stands as it
  // is); set before ShowModal.
  void SetCloseDelay(std::chrono::milliseconds delay) { closeDelay_ = delay; }

  // The screen saver is about to start while the dialog is open. Unless visitors may quit,
  // with "Return Home" on: the main window goes home, one visit is counted, the dialog closes
  // (Result::Cancel) and the request is dropped (true). Otherwise it passes (false).
  bool ScreenSaverRequest();

  // The buttons' commands (also run by Enter and Escape).
  void OKBtnClick();
  void CancelBtnClick();

  Gtk::Entry& Password() { return password_; }
  Gtk::Label& LPassword() { return lPassword_; }
  Gtk::Button& OKBtn() { return okBtn_; }
  Gtk::Button& CancelBtn() { return cancelBtn_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void OnShowModal() override;
  void OnCloseButton() override;

 private:
  void FormCreate();
  bool AEVPwdMessage(GdkEvent* event);
  bool TMTimer();
  bool OnWindowState(GdkEventWindowState* event);
  void Close(Result result);

  PasswordDlgHooks hooks_;
  std::chrono::milliseconds closeDelay_ = kCloseDelay;
  sigc::connection tm_;
  sigc::connection ownerHidden_;
  browser::ScopedEventHook aevPwd_;

  Gtk::Box body_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Image image_;
  Gtk::Box fields_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Label lPassword_;
  Gtk::Entry password_;
  Gtk::ButtonBox buttons_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Button okBtn_;
  Gtk::Button cancelBtn_;
};

}  // namespace orbeta
