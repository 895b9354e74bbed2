#include "lists/keyword_editor.h"

#include <array>
#include <memory>
#include <utility>

#include "ui/colours.h"
#include "ui/error_report.h"
#include "ui/message_dialog.h"
#include "language/dictionary.h"
#include "lists/icon_chooser.h"
#include "platform/codepage.h"
#include "ui/captions.h"

namespace orbeta {
namespace {

using K = KeywordRecord;

constexpr int kCaption = 230;
constexpr int kOkCaption = 200;
constexpr int kCancelCaption = 201;
constexpr int kHelpCaption = 203;
constexpr int kAddRowCaption = 228;
constexpr int kDelRowCaption = 229;
constexpr std::array<int, K::ColumnCount> kColumnWidths = {22, 22, 22, 174, 22, 22, 22, 45};
constexpr int kRowHeight = 20;

// The mark columns stand out a little from the words; hidden keywords are greyed.
Gdk::RGBA MarkColour() { return RgbColour(230, 232, 236); }
Gdk::RGBA ShadowTextColour() { return RgbColour(128, 128, 128); }

bool IsDataRow(int row) { return row >= 1 && row < KeywordList.RowCount(); }

// A double click gives the same activation as Enter; only the double click acts on a cell.
bool ActivatedByKey() {
  GdkEvent* event = gtk_get_current_event();
  if (!event) return false;
  const bool key = event->type == GDK_KEY_PRESS;
  gdk_event_free(event);
  return key;
}

void SetUpButton(Gtk::Button& button, Gtk::ButtonBox& bar, std::function<void()> click) {
  button.set_use_underline(true);
  button.signal_clicked().connect([click = std::move(click)] { Guarded(click); });
  bar.pack_start(button);
}

}  // namespace

TFGetKey::TFGetKey(AdminHost& host) : ModalDialog(host.Window()), host_(host) {
  set_type_hint(Gdk::WINDOW_TYPE_HINT_UTILITY);
  set_resizable(true);
  set_default_size(320, 420);
  set_border_width(6);

  BuildGrid();
  rowBar_.set_layout(Gtk::BUTTONBOX_START);
  rowBar_.set_spacing(6);
  SetUpButton(btAddRow_, rowBar_, [this] { AddRowClick(); });
  SetUpButton(btDelRow_, rowBar_, [this] { DelRowClick(); });
  buttonBar_.set_layout(Gtk::BUTTONBOX_END);
  buttonBar_.set_spacing(6);
  SetUpButton(btnOk_, buttonBar_, [this] { OkClick(); });
  SetUpButton(btnCancel_, buttonBar_, [this] { Close(ModalResult::Cancel); });
  SetUpButton(btnHelp_, buttonBar_, [this] { host_.ShowHelp(kHelpTopic); });

  body_.set_spacing(6);
  body_.pack_start(ks_, true, true);
  body_.pack_start(rowBar_, false, false);
  body_.pack_start(buttonBar_, false, false);
  add(body_);
  body_.show_all();
  picker_.SetIconChooser([this](int current) { return ChooseIcon(host_, current); });
  Translate();
}

void TFGetKey::BuildGrid() {
  std::vector<int> columns(K::ColumnCount);
  for (int column = 0; column < K::ColumnCount; ++column) columns[static_cast<std::size_t>(column)] = column;
  ks_.SetSource(KeywordList, columns);
  for (int column = 0; column < K::ColumnCount; ++column) {
    ks_.SetColumnWidth(column, kColumnWidths[static_cast<std::size_t>(column)]);
    ks_.SetColumnHidden(column, column >= K::Code);
  }
  ks_.SetRowHeight(kRowHeight);
  ks_.SetEditable(K::Word, true);
  ks_.View().set_grid_lines(Gtk::TREE_VIEW_GRID_LINES_HORIZONTAL);
  ks_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_ALWAYS);
  ks_.SetCellStyler([this](int column, int row, GridWidget::CellStyle& style) { StyleCell(column, row, style); });
  // The grid's own keys: rows made by Insert and by a paste get a code; a paste writes words only.
  ks_.SetEditKeys({.insertRow = true, .deleteRow = true, .paste = true, .pasteColumn = K::Word});
  ks_.SetRowHooks({.insert = InsertNewKeywordRow, .remove = {}, .mayRemove = [this](int row) {
                     bool may = false;
                     Guarded([&] { may = MayDeleteRow(row); });
                     return may;
                   }});

  ks_.signal_row_activated().connect([this](int row) {
    if (!ActivatedByKey()) Guarded([&] { CellAction(ks_.CursorColumn(), row); });
  });
  ks_.signal_space().connect([this](int column, int row) { Guarded([&] { CellAction(column, row); }); });
  ks_.signal_editing_started().connect([this](int, int row) { picker_.WordEditStarted(row); });
  ks_.signal_cell_edited().connect([this](int, int) { cellEdited_ = true; });
  ks_.signal_changed().connect([this] { GridChanged(); });
  for (Gtk::CellRenderer* renderer : ks_.View().get_column(K::Word)->get_cells()) {
    if (auto* text = dynamic_cast<Gtk::CellRendererText*>(renderer)) {
      text->signal_editing_started().connect(
          [this](Gtk::CellEditable* editable, const Glib::ustring&) { WordEditingStarted(editable); });
    }
  }
}

void TFGetKey::StyleCell(int column, int row, GridWidget::CellStyle& style) const {
  style.xalign = 0.0f;
  if (!IsDataRow(row)) return;
  if (column != K::Icon && column != K::Word) style.background = MarkColour();
  if (column == K::Word && CellNumber(KeywordList.Cell(K::Selected, row)) == 1) style.bold = true;
  if ((column == K::Icon || column == K::Word) && CellNumber(KeywordList.Cell(K::Hidden, row)) != 0)
    style.foreground = ShadowTextColour();
}

void TFGetKey::Translate() {
  set_title(Cp1252ToUtf8(Dictionary().GetText(kCaption)));
  btnOk_.set_label(MnemonicCaption(kOkCaption));
  btnCancel_.set_label(MnemonicCaption(kCancelCaption));
  btnHelp_.set_label(MnemonicCaption(kHelpCaption));
  btAddRow_.set_label(MnemonicCaption(kAddRowCaption));
  btDelRow_.set_label(MnemonicCaption(kDelRowCaption));
  if (KeywordList.RowCount() > 1 && KeywordList.Cell(K::Word, 0) != Dictionary().GetText(K::WordTitle)) {
    WriteKeywordListTitles();
    ks_.Refresh();
  }
}

bool TFGetKey::Pick(std::string& codes, std::string& types) {
  picker_.Show(codes);
  ShowList();
  if (ShowModal() == ModalResult::OK) {
    codes = selection_.codes;
    types = selection_.types;
    return true;
  }
  Guarded([this] { picker_.Cancel(); });
  ks_.Refresh();
  return false;
}

// The list as Show left it, with the pictures the main window has now.
void TFGetKey::ShowList() {
  cellEdited_ = false;
  ks_.SetImages(host_.SiteImages());
  ks_.Refresh();
  ks_.View().get_selection()->unselect_all();
  if (picker_.FirstChosenRow() >= 1) ks_.SelectRow(picker_.FirstChosenRow(), K::Word);
  ks_.View().grab_focus();
}

void TFGetKey::CellAction(int column, int row) {
  if (column == K::Word) {
    ks_.StartEditing(row, K::Word);  // Space on a word edits it, as the view's own Space would
    return;
  }
  if (!picker_.ActivateCell(column, row)) return;
  ks_.Refresh();
  ks_.SelectRow(row, column);
}

void TFGetKey::WordEditingStarted(Gtk::CellEditable* editable) {
  auto* entry = dynamic_cast<Gtk::Entry*>(editable);
  if (!entry) return;
  entry->signal_changed().connect(
      [this, entry] { Guarded([&] { picker_.WordTyped(Utf8ToCp1252(entry->get_text().raw())); }); });
}

// An in-place edit was validated just before, or else the grid's keys changed rows or words.
void TFGetKey::GridChanged() {
  if (std::exchange(cellEdited_, false)) {
    picker_.CellValidated();
  } else {
    picker_.GridRowsChanged();
  }
}

void TFGetKey::AddRowClick() {
  const int row = picker_.AddRow();
  ks_.Refresh();
  ks_.StartEditing(row, K::Word);
}

// A keyword that sites use is deleted only when the administrator says so: the sites lose it.
bool TFGetKey::MayDeleteRow(int row) {
  const std::string question = KeywordDeletionQuestion(row);
  return question.empty() || TranslatedMessageDlg(question, MsgDlgType::Confirmation, mbYes | mbNo) == ModalResult::Yes;
}

void TFGetKey::DelRowClick() {
  if (!MayDeleteRow(ks_.SelectedRow())) return;
  const int next = picker_.DeleteRow(ks_.SelectedRow());
  if (next < 0) return;
  ks_.Refresh();
  ks_.SelectRow(next, K::Word);
}

// A failed write is reported by the button's guard and the window stays open with its edits.
void TFGetKey::OkClick() {
  selection_ = picker_.Accept();
  Close(ModalResult::OK);
}

// ---- The one editor of the run ----

namespace {

struct EditorInstance {
  std::unique_ptr<TFGetKey> editor;
  AdminHost* host = nullptr;  // the host the editor was made for
  bool released = false;      // the host went while the editor was open
};

EditorInstance& Instance() {
  static EditorInstance instance;
  return instance;
}

}  // namespace

void ReleaseKeywordEditor() {
  EditorInstance& instance = Instance();
  if (!instance.editor) return;
  // An open editor is released by PickKeywords once its loop has returned.
  if (instance.editor->IsOpen()) {
    instance.released = true;
    instance.editor->Close(ModalResult::Cancel);
  } else {
    instance.editor.reset();
  }
}

bool PickKeywords(AdminHost& host, std::string& codes, std::string& types) {
  EditorInstance& instance = Instance();
  if (instance.editor && instance.editor->IsOpen()) return false;
  if (!instance.editor || instance.host != &host) {
    instance.editor = std::make_unique<TFGetKey>(host);
    instance.host = &host;
  }
  instance.released = false;
  const bool ok = instance.editor->Pick(codes, types);
  if (instance.released) instance.editor.reset();
  return ok;
}

void TranslateKeywordEditor() {
  if (Instance().editor) Instance().editor->Translate();
}

TFGetKey* KeywordEditor() { return Instance().editor.get(); }

}  // namespace orbeta
