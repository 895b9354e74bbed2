// The two small dialogs of the languages editor: choosing a language (to copy or to delete),
// and finding a text in one language.
#pragma once

#include <gtkmm.h>

#include <string>

#include "ui/modal_dialog.h"

namespace orbeta {

// A label over a list of the dictionary's languages ("Language 1", "Language 2", ...), with OK
// and Cancel; `preselected` 0 selects none.
class TSelectLanguageForm : public ModalDialog {
 public:
  TSelectLanguageForm(Gtk::Window& owner, int title, int label, int preselected);
  // The language chosen: 1 and up; 0 when none is.
  int ChosenLanguage() const { return languageCB_.get_active_row_number() + 1; }

  Gtk::ComboBoxText& LanguageCB() { return languageCB_; }
  Gtk::Button& OKBtn() { return okBtn_; }
  Gtk::Button& CancelBtn() { return cancelBtn_; }

 private:
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL, 6};
  Gtk::Label comboBoxLbl_;
  Gtk::ComboBoxText languageCB_;
  Gtk::ButtonBox buttons_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Button okBtn_, cancelBtn_;
};

// The find dialog: the language to search in and the text to search for (which has the focus).
class TFindForm : public ModalDialog {
 public:
  TFindForm(Gtk::Window& owner, int preselected);
  int ChosenLanguage() const { return languageCB_.get_active_row_number() + 1; }
  // The text to search for, in Windows-1252.
  std::string SearchText() const;

  Gtk::ComboBoxText& LanguageCB() { return languageCB_; }
  Gtk::Entry& SearchForEdit() { return searchForEdit_; }
  Gtk::Button& OKBtn() { return okBtn_; }
  Gtk::Button& CancelBtn() { return cancelBtn_; }

 protected:
  void OnShowModal() override { searchForEdit_.grab_focus(); }

 private:
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL, 6};
  Gtk::Grid fields_;
  Gtk::Label comboBoxLbl_, searchForLbl_;
  Gtk::ComboBoxText languageCB_;
  Gtk::Entry searchForEdit_;
  Gtk::ButtonBox buttons_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Button okBtn_, cancelBtn_;
};

}  // namespace orbeta
