// The keyword editor (TFGetKey): one window, made on first use and kept for the whole run, that
// edits the keyword list and is the picker through which a site's keywords are chosen.
//
// Its callers (the site editor's types column, the add-site dialog's "...", the tab bar's menu)
// call PickKeywords with the administration host, over whose window the editor opens; the
// main window's translation calls TranslateKeywordEditor, and ReleaseKeywordEditor when the
// host goes.
#pragma once

#include <gtkmm.h>

#include <functional>
#include <string>

#include "ui/admin_host.h"
#include "ui/modal_dialog.h"
#include "ui/grid_widget.h"
#include "lists/keyword_picker.h"

namespace orbeta {

class TFGetKey : public ModalDialog {
 public:
  static constexpr int kHelpTopic = 40;

  explicit TFGetKey(AdminHost& host);

  // Shows the window modally with the keywords of `codes` chosen. OK: gives true and replaces
  // both with the keywords chosen then (SelectedKeywords). Cancel or the window closed: gives
  // false and leaves both as they were.
  bool Pick(std::string& codes, std::string& types);
  // Captions and, when the list has keywords with other titles, the list's titles.
  void Translate();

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
  bool MayDeleteRow(int row);
  void DelRowClick();
  void OkClick();

  KeywordPicker picker_;
  KeywordSelection selection_;
  bool cellEdited_ = false;
  AdminHost& host_;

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

// Shows the keyword editor over the host's window as the picker (see TFGetKey::Pick). False
// while the editor is already open.
bool PickKeywords(AdminHost& host, std::string& codes, std::string& types);
// The host goes: an open editor is cancelled, and the editor is released once it is closed.
void ReleaseKeywordEditor();
// Retranslates the editor when it has been made.
void TranslateKeywordEditor();
// The editor, null until the first PickKeywords (for tests).
TFGetKey* KeywordEditor();

}  // namespace orbeta
