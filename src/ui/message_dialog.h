// The program's message box: title and button captions from the dictionary in the active
// language, each button with its own accelerator letter, shown modally over the innermost
// window.
#pragma once

#include <gtkmm.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/modal_dialog.h"
#include "language/message_texts.h"

namespace orbeta {

class AdminHost;

// What a box's Help button shows: the host's help on `context`; the box stays open. Without a
// host the button does nothing.
struct MessageHelp {
  AdminHost* host = nullptr;
  int context = 0;
};

// Shows `text` (Windows-1252) in a box of `type` with the set of `buttons` (a sum of
// MsgDlgButton) and gives the result of the button pressed. Escape and the window's close
// button give Cancel, else No, else OK, when the set has one of them, otherwise Cancel. The box
// is centred over its owner; `top` and `left`, when not -1, place it on the screen instead.
ModalResult TranslatedMessageDlg(const std::string& text, MsgDlgType type, unsigned buttons, MessageHelp help = {},
                                 int top = -1, int left = -1);

// The window a box stands over: the innermost open modal window, else the window that has the
// focus, else the first visible window, else a hidden window of its own.
Gtk::Window& MessageBoxOwner();

// The box window itself: shown modally by TranslatedMessageDlg, or shown without waiting (the
// program's error box).
class TMessageBox : public ModalDialog {
 public:
  // `text` is UTF-8.
  TMessageBox(Gtk::Window& owner, const Glib::ustring& text, MsgDlgType type, unsigned buttons, MessageHelp help = {});
  ~TMessageBox() override;

  Glib::ustring Text() const { return text_.get_text(); }
  void SetText(const Glib::ustring& text) { text_.set_text(text); }
  // The button that gives `result`; null when the box has none.
  Gtk::Button* Button(ModalResult result);
  const std::vector<Gtk::Button*>& Buttons() const { return order_; }

  // Where the box's top left corner goes on the screen; -1 keeps that coordinate centred over
  // the owner. Applies at the next ShowModal or ShowWithoutWaiting.
  void Place(int top, int left) {
    top_ = top;
    left_ = left;
  }

  // Shows the box and returns at once; a button then hides it and tells `Answered`.
  void ShowWithoutWaiting();
  std::function<void(ModalResult)> Answered;

 protected:
  void OnShowModal() override;
  void OnCloseButton() override;

 private:
  void Press(MsgDlgButton button);
  void Finish(ModalResult result);
  bool OnKeyPress(GdkEventKey* event);
  void ApplyPlace();

  Gtk::Window& owner_;
  unsigned buttons_;
  MessageHelp help_;
  int top_ = -1;
  int left_ = -1;
  Gtk::Box layout_{Gtk::ORIENTATION_VERTICAL, 12};
  Gtk::Box message_{Gtk::ORIENTATION_HORIZONTAL, 12};
  Gtk::Image icon_;
  Gtk::Label text_;
  Gtk::ButtonBox buttonBox_{Gtk::ORIENTATION_HORIZONTAL};
  std::vector<std::unique_ptr<Gtk::Button>> owned_;
  std::vector<Gtk::Button*> order_;
  std::vector<MsgDlgButton> kinds_;
};

}  // namespace orbeta
