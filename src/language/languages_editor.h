// The languages editor "Orbeta Languages editor": every text of every language in one grid,
// edited live in the program's dictionary; a language added as a copy of another or deleted;
// a text found; the dictionary saved to its file.
#pragma once

#include <gtkmm.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/modal_dialog.h"
#include "language/dictionary_loader.h"
#include "lists/grid_table.h"
#include "ui/grid_widget.h"

namespace orbeta {

struct LanguagesEditorHooks {
  // The loader whose language follows the language in use when a deletion renumbers it.
  TDictionaryLoader* loader = nullptr;
  // The language the settings start the kiosk in: never deleted, and renumbered as the
  // language in use is. Null when no settings are being edited.
  std::int32_t* startLanguage = nullptr;
};

class TMultiLanguageForm : public ModalDialog {
 public:
  explicit TMultiLanguageForm(Gtk::Window& owner, LanguagesEditorHooks hooks = {});

  // A text, language or deletion changed since the grid was filled or the dictionary saved.
  bool DictionaryModified() const { return dictionaryModified_; }

  // The commands of the tool bar's buttons.
  void SaveBtnClick();
  void SearchBtnClick();
  void AddBtnClick();
  void DeleteBtnClick();
  void QuitbtnClick() { ConfirmClose(); }

  // The text of the cell (language `column`, table row `row`) as typed so far: live in the
  // dictionary at once.
  void StringGridSetEditText(int column, int row, const std::string& value);

  GridWidget& StringGrid() { return grid_; }
  const GridTable& Table() const { return table_; }
  Gtk::ToolButton& SaveBtn() { return saveBtn_; }
  Gtk::ToolButton& SearchBtn() { return searchBtn_; }
  Gtk::ToolButton& AddBtn() { return addBtn_; }
  Gtk::ToolButton& DeleteBtn() { return deleteBtn_; }
  Gtk::ToolButton& Quitbtn() { return quitBtn_; }
  Glib::ustring StatusPanel(int panel) const { return panels_[panel].get_text(); }

 protected:
  void OnCloseButton() override { ConfirmClose(); }

 private:
  void BuildToolBar();
  void BuildGrid();
  void FillGrid();
  void FollowTyping(int column, Gtk::CellEditable* editable, const Glib::ustring& path);
  // An edit whose characters the dictionary file cannot hold.
  void RefuseCell(int column, int row);
  // Closes, after asking whether to save a modified dictionary (Yes, No, or Cancel: stay).
  void ConfirmClose();

  LanguagesEditorHooks hooks_;
  bool dictionaryModified_ = false;
  GridTable table_;
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Toolbar toolBar_;
  Gtk::ToolButton saveBtn_, searchBtn_, addBtn_, deleteBtn_, quitBtn_;
  GridWidget grid_;
  Gtk::Box statusBar_{Gtk::ORIENTATION_HORIZONTAL, 6};
  Gtk::Label panels_[2];
  std::vector<sigc::connection> editingStarted_;
};

// Shows the languages editor modally over `owner`.
void EditLanguages(Gtk::Window& owner, LanguagesEditorHooks hooks = {});

}  // namespace orbeta
