// The site list editor's find dialog: the text to find and the three options.
#pragma once

#include <gtkmm.h>

#include <optional>
#include <string>

#include "ui/modal_dialog.h"
#include "lists/grid_find.h"

namespace orbeta {

class TFindDialog : public ModalDialog {
 public:
  explicit TFindDialog(Gtk::Window& owner);

  // Shows the dialog with `text` (Windows-1252) and `options`; after OK, the text (cut to the
  // stored length) and options chosen.
  struct Choice {
    std::string text;
    FindOptions options;
  };
  std::optional<Choice> Ask(const std::string& text, const FindOptions& options);

  Gtk::Entry& TextEntry() { return text_; }
  Gtk::CheckButton& CaseCheck() { return chkcase_; }
  Gtk::CheckButton& WholeCellCheck() { return chkfull_; }
  Gtk::CheckButton& PatternCheck() { return chkregular_; }
  Gtk::Button& OkButton() { return ok_; }
  Gtk::Button& CancelButton() { return cancel_; }

 private:
  void Translate();

  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL, 6};
  Gtk::Label label_;
  Gtk::Entry text_;
  Gtk::CheckButton chkcase_, chkfull_, chkregular_;
  Gtk::ButtonBox buttons_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Button ok_, cancel_;
};

}  // namespace orbeta
