// The list of languages that the settings dialog offers: each language under its own name, with
// its name in the active language beside it, kept in step with the active language.
#pragma once

#include <gtkmm.h>

#include <string>
#include <vector>

#include "language/dictionary.h"

namespace orbeta {

class TWsListBox : public Gtk::TreeView {
 public:
  explicit TWsListBox(TDictionary& dictionary = Dictionary());
  ~TWsListBox() override;
  TWsListBox(const TWsListBox&) = delete;
  TWsListBox& operator=(const TWsListBox&) = delete;

  // Lists LanguageName of every language of the dictionary, keeping the selected position.
  // Runs by itself whenever the active language or the set of languages changes.
  void FillLanguages();

  // The selected language: its position + 1; 0 when none is selected.
  int SelectedLanguage() const;
  // Fills the list first when it is empty, then selects the language; 0 or a language beyond
  // the list selects none.
  void SetSelectedLanguage(int language);

  // The lines as shown (UTF-8).
  std::vector<Glib::ustring> Lines() const;

 private:
  struct Columns : Gtk::TreeModelColumnRecord {
    Columns() { add(name); }
    Gtk::TreeModelColumn<Glib::ustring> name;
  };

  void SelectPosition(int position);

  TDictionary& dictionary_;
  Columns columns_;
  Glib::RefPtr<Gtk::ListStore> store_;
  int listener_ = 0;
};

}  // namespace orbeta
