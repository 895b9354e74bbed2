// The keyword editor (TFGetKey): one window, made on first use and kept for the whole run, that
// edits the keyword list and is the picker through which a site's keywords are chosen.
//
// The main window makes it possible and ends it:
//   SetKeywordEditorOwner(this);                       // once built: the window it is centred on
//   SetKeywordEditorHelp([this](int topic) { ShowHelp(topic); });
//   SetKeywordEditorOwner(nullptr);                    // when it goes: the editor is released
// Its callers (the site editor's types column, the add-site dialog's "...", the tab bar's menu)
// call PickKeywords; the main window's translation calls TranslateKeywordEditor.
#pragma once

#include <gtkmm.h>

#include <functional>
#include <string>

#include "ui/modal_dialog.h"
#include "ui/grid_widget.h"
#include "lists/keyword_picker.h"

namespace orbeta {

class TFGetKey : public ModalDialog {
 public:
  static constexpr int kHelpTopic = 40;

  explicit TFGetKey(Gtk::Window& owner);

  // Shows the window modally with the keywords of `codes` chosen. OK: gives true and replaces
  // both with the keywords chosen then (SelectedKeywords). Cancel or the window closed: gives
  // false and leaves both as they were.
  bool Pick(std::string& codes, std::string& types);
  // Captions and, when the list has keywords with other titles, the list's titles.
  void Translate();
  void SetHelp(std::function<void(int topic)> help) { help_ = std::move(help); }

  GridWidget& KS() { return ks_; }
  KeywordPicker& Picker() { return picker_; }
  Gtk::Button& BtAddRow() { return btAddRow_; }
  Gtk::Button& BtDelRow() { return btDelRow_; }
  Gtk::Button& BtnOk() { return btnOk_; }
  Gtk::Button& BtnCancel() { return btnCancel_; }
  Gtk::Button& BtnHelp() { return btnHelp_; }

 private:
  void BuildGrid();
  void StyleCell(int column, int row, GridWidget::CellStyle& style) const;
  void ShowList();
  void CellAction(int column, int row);
  void WordEditingStarted(Gtk::CellEditable* editable);
  void GridChanged();
  void AddRowClick();
  void DelRowClick();
  void OkClick();

  KeywordPicker picker_;
  KeywordSelection selection_;
  bool cellEdited_ = false;
  std::function<void(int topic)> help_;

  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL};
  GridWidget ks_;
  Gtk::ButtonBox rowBar_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Button btAddRow_;
  Gtk::Button btDelRow_;
  Gtk::ButtonBox buttonBar_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Button btnOk_;
  Gtk::Button btnCancel_;
  Gtk::Button btnHelp_;
};

// The window the editor is centred on; null releases the editor (once it is closed).
void SetKeywordEditorOwner(Gtk::Window* owner);
// The help command of the editor's Help button.
void SetKeywordEditorHelp(std::function<void(int topic)> help);
// Shows the keyword editor as the picker (see TFGetKey::Pick). False without an owner, or
// while the editor is already open.
bool PickKeywords(std::string& codes, std::string& types);
// Retranslates the editor when it has been made.
void TranslateKeywordEditor();
// The editor, null until the first PickKeywords (for tests).
TFGetKey* KeywordEditor();

}  // namespace orbeta
