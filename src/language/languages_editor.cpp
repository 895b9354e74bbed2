/*
 * Runs the modal languages editor. A grid is filled from the dictionary by FillLanguagesTable,
 * tool bar commands run under Guarded, and a status bar shows the entry count and the dictionary
 * file name. Typing in a cell writes through StringGridSetEditText into the dictionary at once.
 * dictionaryModified_ records any change since the grid was filled or the dictionary saved, and
 * ConfirmClose reads it before closing. Adding or deleting a language refills the grid, which
 * reconnects the editing handlers of every language column.
 */
#include "language/languages_editor.h"

#include "language/message_texts.h"
#include "language/text_ids.h"

#include "app/settings.h"
#include "ui/error_report.h"
#include "language/dictionary.h"
#include "language/languages_editing.h"
#include "language/languages_editor_dialogs.h"
#include "ui/message_dialog.h"
#include "lists/list_loading.h"
#include "platform/codepage.h"
#include "ui/captions.h"

namespace orbeta {
namespace {

// The width of the row-label column and of each language column.
constexpr int kLabelWidth = 90;
constexpr int kLanguageWidth = 250;

}  // namespace

TMultiLanguageForm::TMultiLanguageForm(Gtk::Window& owner, LanguagesEditorHooks hooks)
    : ModalDialog(owner), hooks_(hooks) {
  set_title("Orbeta " + Caption(text::kLanguagesEditor));
  set_resizable(true);
  set_position(Gtk::WIN_POS_CENTER);
  set_default_size(900, 560);
  BuildToolBar();
  BuildGrid();
  body_.pack_start(toolBar_, Gtk::PACK_SHRINK);
  body_.pack_start(grid_, Gtk::PACK_EXPAND_WIDGET);
  panels_[0].set_size_request(150, -1);
  panels_[1].set_size_request(50, -1);
  for (Gtk::Label& panel : panels_) {
    panel.set_halign(Gtk::ALIGN_START);
    statusBar_.pack_start(panel, Gtk::PACK_SHRINK);
  }
  statusBar_.set_border_width(2);
  body_.pack_end(statusBar_, Gtk::PACK_SHRINK);
  add(body_);
  Guarded([this] {
    BusyCursor busy;
    FillGrid();
  });
  panels_[1].set_text(Glib::filename_display_name(Dictionary().FileName()));
  // The window starts unmodified whatever the fill did, so closing it at once asks nothing.
  dictionaryModified_ = false;
  show_all_children();
}

void TMultiLanguageForm::BuildToolBar() {
  toolBar_.set_toolbar_style(Gtk::TOOLBAR_BOTH);
  struct Button {
    Gtk::ToolButton* button;
    int caption;
    const char* icon;
    void (TMultiLanguageForm::*command)();
  };
  for (const Button& b : {Button{&saveBtn_, text::kSave, "document-save", &TMultiLanguageForm::SaveBtnClick},
                          {&searchBtn_, text::kFind, "edit-find", &TMultiLanguageForm::SearchBtnClick},
                          {&addBtn_, text::kAddLanguage, "list-add", &TMultiLanguageForm::AddBtnClick},
                          {&deleteBtn_, text::kDeleteLanguage, "list-remove", &TMultiLanguageForm::DeleteBtnClick},
                          {&quitBtn_, text::kQuit, "application-exit", &TMultiLanguageForm::QuitbtnClick}}) {
    b.button->set_label(Caption(b.caption));
    b.button->set_icon_name(b.icon);
    // Each button captures its own member-function pointer by value, so a click runs that command
    // on this form, inside Guarded.
    b.button->signal_clicked().connect([this, command = b.command] { Guarded([&] { (this->*command)(); }); });
    toolBar_.append(*b.button);
  }
}

void TMultiLanguageForm::BuildGrid() {
  grid_.signal_cell_refused().connect([this](int column, int row) { Guarded([&] { RefuseCell(column, row); }); });
  // The labels' column looks fixed, as the titles do.
  grid_.SetCellStyler([](int column, int, GridWidget::CellStyle& style) {
    if (column == 0) style.background = Gdk::RGBA("#e8e8e8");
  });
}

void TMultiLanguageForm::FillGrid() {
  FillLanguagesTable(Dictionary(), table_);
  // Handlers from an earlier fill are dropped before new ones are made, so they do not stay
  // connected alongside them.
  for (sigc::connection& connection : editingStarted_) connection.disconnect();
  editingStarted_.clear();
  grid_.SetSource(table_);
  grid_.SetColumnWidth(0, kLabelWidth);
  // Column 0 holds the row labels and stays read-only. With 3 languages, columns 1, 2 and 3 become
  // editable.
  for (int column = 1; column < table_.ColCount(); ++column) {
    grid_.SetColumnWidth(column, kLanguageWidth);
    grid_.SetEditable(column, true);
    Gtk::TreeViewColumn* viewColumn = grid_.View().get_column(column);
    // A missing view column gives an empty list, so nothing is connected for it.
    for (Gtk::CellRenderer* cell : viewColumn ? viewColumn->get_cells() : std::vector<Gtk::CellRenderer*>{})
      if (auto* text = dynamic_cast<Gtk::CellRendererText*>(cell))
        editingStarted_.push_back(text->signal_editing_started().connect(
            [this, column](Gtk::CellEditable* editable, const Glib::ustring& path) {
              Guarded([&] { FollowTyping(column, editable, path); });
            }));
  }
  panels_[0].set_text(Caption(text::kEntries) + " " + std::to_string(Dictionary().EntryCount()));
}

// Every change of the in-place editor's text reaches the dictionary; Escape puts the text back.
void TMultiLanguageForm::FollowTyping(int column, Gtk::CellEditable* editable, const Glib::ustring& path) {
  auto* entry = dynamic_cast<Gtk::Entry*>(editable);
  // The path is the shown row's index as text, and ShownRows maps it to the table row: path "4"
  // edits table row ShownRows()[4].
  const int index = std::stoi(path.raw());
  if (!entry || index < 0 || index >= static_cast<int>(grid_.ShownRows().size())) return;
  const int row = grid_.ShownRows()[static_cast<std::size_t>(index)];
  // The cell's text when editing starts, kept so that Escape can put it back into the dictionary.
  const std::string original(table_.Cell(column, row));
  entry->signal_changed().connect([this, entry, column, row] {
    Guarded([&] {
      // A text the dictionary cannot hold never reaches it; the grid refuses it at the end.
      const std::string typed = entry->get_text().raw();
      // The typed UTF-8 goes to Windows-1252 and back. Only an exact round trip is stored, so a
      // character without a Windows-1252 form leaves the dictionary with the last storable text.
      const std::string stored = Utf8ToCp1252(typed);
      if (Cp1252ToUtf8(stored) == typed) StringGridSetEditText(column, row, stored);
    });
  });
  editable->signal_editing_done().connect([this, entry, column, row, original] {
    // Every keystroke has already reached the dictionary, so cancelling writes the starting text
    // back.
    if (entry->property_editing_canceled()) Guarded([&] { StringGridSetEditText(column, row, original); });
  });
}

// The cell keeps the text it had, which the dictionary takes back; the box names the cell once
// the in-place editor has gone.
void TMultiLanguageForm::RefuseCell(int column, int row) {
  // Writes the table's cell text back into the dictionary, undoing the text typed live.
  StringGridSetEditText(column, row, std::string(table_.Cell(column, row)));
  const TDictionary& dictionary = Dictionary();
  if (row < 1 || row > dictionary.EntryCount()) return;
  const std::string cell =
      LanguageHeading(dictionary, column) + ", " + EntryLabel(dictionary, dictionary.EntryAt(row).Number());
  // Deferred to idle so the box shows after the in-place editor has gone. The cell name is copied
  // into the lambda because this call returns first.
  Glib::signal_idle().connect_once([cell] {
    Guarded([&] {
      TranslatedMessageDlg(Dictionary().GetText(text::kUnstorableText) + " " + cell, MsgDlgType::Warning, mbOK);
    });
  });
}

void TMultiLanguageForm::StringGridSetEditText(int column, int row, const std::string& value) {
  TDictionary& dictionary = Dictionary();
  // Only rows 1..EntryCount and columns 1..LanguageCount map to dictionary texts. Row 0 and column
  // 0, and anything out of range, are ignored.
  if (row < 1 || row > dictionary.EntryCount() || column < 1 || column > dictionary.LanguageCount()) return;
  const TMultiLingualStr& entry = dictionary.EntryAt(row);
  const std::string old = entry.String(column);
  dictionary.SetTextIn(static_cast<TLanguage>(column), entry.Number(), value);
  // Retyping the same text leaves the flag as it was.
  if (value != old) dictionaryModified_ = true;
}

void TMultiLanguageForm::SaveBtnClick() {
  // On failure the flag stays set, which ConfirmClose checks to keep the window open.
  try {
    BusyCursor busy;
    Dictionary().SaveToFile();
    dictionaryModified_ = false;
  } catch (...) {
    // The edits stay in the dictionary, still to be saved.
    ReportError(FailureText(text::kDictionaryNotSaved, Dictionary().FileName(), CurrentFailureReason()));
  }
}

void TMultiLanguageForm::SearchBtnClick() {
  const int column = grid_.CursorColumn();
  // Preselects the cursor's language column, or the language in use when the cursor is on the
  // labels column.
  TFindForm find(*this, column >= 1 ? column : Settings.Language);
  if (find.ShowModal() != ModalResult::OK) return;
  const std::int32_t number =
      Dictionary().FindTextIn(static_cast<TLanguage>(find.ChosenLanguage()), find.SearchText(), false);
  if (number < 0) {
    TranslatedMessageDlg(Dictionary().GetText(text::kTextNotFound), MsgDlgType::Information, mbOK);
    return;
  }
  grid_.SelectRow(Dictionary().IndexOfNumber(number), find.ChosenLanguage());
}

void TMultiLanguageForm::AddBtnClick() {
  // Language 1 is preselected as the language to copy.
  TSelectLanguageForm choose(*this, text::kAddLanguage, text::kLanguageToCopy, 1);
  // No selection gives ChosenLanguage 0, which is rejected.
  if (choose.ShowModal() != ModalResult::OK || choose.ChosenLanguage() < 1) return;
  dictionaryModified_ = true;
  BusyCursor busy;
  Dictionary().AddLanguage(static_cast<TLanguage>(choose.ChosenLanguage()));
  FillGrid();
}

void TMultiLanguageForm::DeleteBtnClick() {
  // Language 0 matches no real language, so this checks only the count and spares the chooser when
  // just one language exists. The in-use and start checks wait for the actual choice.
  if (CheckLanguageDeletion(Dictionary().LanguageCount(), Settings.Language, 0) == LanguageDeletion::OnlyLanguage) {
    TranslatedMessageDlg(
        Dictionary().GetText(text::kOnlyLanguage) + "\r" + Dictionary().GetText(text::kAddAnotherFirst),
        MsgDlgType::Information, mbOK);
    return;
  }
  TSelectLanguageForm choose(*this, text::kDeleteLanguage, text::kLanguageToDelete, 0);
  if (choose.ShowModal() != ModalResult::OK || choose.ChosenLanguage() < 1) return;
  BusyCursor busy;
  // Settings.Language and the start language are renumbered in place: with 3 in use, deleting 1
  // leaves 2 in use.
  const LanguageDeletion deletion = DeleteLanguageInUse(Dictionary(), hooks_.loader, Settings.Language,
                                                        choose.ChosenLanguage(), hooks_.startLanguage);
  if (deletion == LanguageDeletion::InUse || deletion == LanguageDeletion::StartLanguage) {
    const int why = deletion == LanguageDeletion::InUse ? text::kLanguageInUse : text::kStartLanguage;
    TranslatedMessageDlg(Dictionary().GetText(why), MsgDlgType::Warning, mbOK);
    return;
  }
  dictionaryModified_ = true;
  FillGrid();
}

void TMultiLanguageForm::ConfirmClose() {
  if (dictionaryModified_) {
    const ModalResult answer = TranslatedMessageDlg(
        Dictionary().GetText(text::kDictionaryChanged) + "\r\r" + Dictionary().GetText(text::kSaveChanges),
        MsgDlgType::Confirmation, mbYes | mbNo | mbCancel);
    // A box closed without a button counts as Cancel.
    if (answer == ModalResult::Cancel || answer == ModalResult::None) return;
    if (answer == ModalResult::Yes) {
      SaveBtnClick();
      if (dictionaryModified_) return;  // the save failed: the edits are still to be saved
    }
  }
  Close(ModalResult::OK);
}

void EditLanguages(Gtk::Window& owner, LanguagesEditorHooks hooks) {
  // The form lives on the stack for the whole modal run.
  TMultiLanguageForm editor(owner, hooks);
  editor.ShowModal();
}

}  // namespace orbeta
