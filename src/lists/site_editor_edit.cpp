// The site list editor's edit and find commands: the clipboard, rows, the cell actions and
// the search.
#include "ui/error_report.h"
#include "ui/modal_dialog.h"
#include "language/dictionary.h"
#include "lists/list_state.h"
#include "lists/site_editor.h"
#include "lists/site_list.h"
#include "platform/codepage.h"

namespace orbeta {
namespace {

using S = SiteRecord;

// Dictionary text numbers for the delete question, the not-found notice and the two cell-text
// warnings.
constexpr int kDeleteRowsQuestion = 439;
constexpr int kTextNotFound = 215;
constexpr int kNoLineBreak = 963;
constexpr int kLongText = 964;

}  // namespace

// ---- Selection ----

CellRange TFEdSite::Selection() const {
  if (const auto range = ts_.SelectedRange()) return *range;
  const CellPos at = CursorCell();
  return CellRange{at.col, at.row, at.col, at.row};
}

// With no selected data row, commands fall back to row 1; a column before the first counts as
// column 0.
CellPos TFEdSite::CursorCell() const {
  const int row = ts_.SelectedRow();
  const int column = ts_.CursorColumn();
  return CellPos{std::max(column, 0), row > 0 ? row : 1};
}

// ---- Clipboard ----

void TFEdSite::PutClipboard(const std::string& text) { Gtk::Clipboard::get()->set_text(Cp1252ToUtf8(text)); }

// The grid's texts are Windows-1252 and the clipboard's are UTF-8, so text is converted on the way
// in and out; the guard stays held while wait_for_text runs its loop.
std::optional<std::string> TFEdSite::ClipboardText() {
  // Waiting for the clipboard's owner runs a main loop of its own.
  const NestedLoop nested;
  const Glib::ustring text = Gtk::Clipboard::get()->wait_for_text();
  return Utf8ToCp1252(text.raw());
}

void TFEdSite::CopyClick() { PutClipboard(CopyCells(SiteList, Selection())); }

// Copies every selected cell, then empties only the ones the administrator may write: the icon,
// the types and hidden columns stay.
void TFEdSite::CutClick() {
  const CellRange range = Selection();
  PutClipboard(CopyCells(SiteList, range));
  ClearEditorCells(history_, range);
  ListChanged();
}

void TFEdSite::CopyAllClick() { PutClipboard(CopyAllCells(SiteList)); }

void TFEdSite::PasteClick() {
  const CellPos at = CursorCell();
  Paste(at.col, at.row);
}

// Starts at column 0 of the title row.
void TFEdSite::PasteAllClick() { Paste(0, 0); }

void TFEdSite::Paste(int col, int row) {
  const std::optional<std::string> text = ClipboardText();
  // No text, or an empty one, does nothing; a paste over the row limit is reported and changes
  // nothing.
  if (!text || text->empty()) return;
  if (!PasteEditorCells(history_, col, row, *text)) {
    ReportError("The text does not fit in the list: a list holds at most " + std::to_string(GridTable::kMaxRows) +
                " rows. Nothing was pasted.");
    return;
  }
  ListChanged();
}

// ---- Undo ----

void TFEdSite::UndoClick() {
  // Undo gives false when there is nothing to undo, and then nothing is refreshed.
  if (!history_.Undo()) return;
  ListChanged();
}

void TFEdSite::RedoClick() {
  if (!history_.Redo()) return;
  ListChanged();
}

// ---- Typed cells ----

// A line break where the column cannot hold one is refused; a long text is kept with a word.
bool TFEdSite::AcceptCellText(int column, const std::string& text) {
  // Only a line break refuses the text; a too-long text is kept, with a notice when an inform hook
  // is set.
  switch (SiteCellFault(column, text)) {
    case CellTextFault::None:
      return true;
    case CellTextFault::LineBreak:
      ReportError(Cp1252ToUtf8(Dictionary().GetText(S::Titles[column]) + ": " + Dictionary().GetText(kNoLineBreak)));
      return false;
    case CellTextFault::TooLong:
      if (hooks_.inform)
        hooks_.inform(Dictionary().GetText(S::Titles[column]) + ": " + Dictionary().GetText(kLongText));
      return true;
  }
  return true;
}

// ---- Rows ----

void TFEdSite::DeleteRowClick() {
  const CellRange range = Selection();
  // Does nothing when the selection ends above the first data row or there are no data rows; a
  // missing confirm hook counts as No.
  if (range.bottom < 1 || SiteList.RowCount() < 2) return;
  if (!hooks_.confirm || hooks_.confirm(Dictionary().GetText(kDeleteRowsQuestion), false) != EditorAnswer::Yes) return;
  if (!DeleteEditorRows(history_, range.top, range.bottom)) return;
  ListChanged();
  // Reselects the former top row, clamped to the last data row: deleting rows 4 to 6 of a 7-row
  // table leaves RowCount 4 and selects row 3.
  if (SiteList.RowCount() > 1) ts_.SelectRow(std::min(range.top, SiteList.RowCount() - 1), std::max(range.left, 0));
}

void TFEdSite::InsertRowClick() {
  const int column = std::max(ts_.CursorColumn(), 0);
  const int row = InsertEditorRow(history_, ts_.SelectedRow());
  ListChanged();
  ts_.SelectRow(row, column);
}

// ---- Cell actions ----

// A double click on a cell, or Enter or Space on it, in the columns that are not typed into.
void TFEdSite::ActOnCell(int column, int row) {
  // Acts only on data rows, and only when the table has every site column.
  if (row < 1 || row >= SiteList.RowCount() || SiteList.ColCount() < S::ColumnCount) return;
  switch (column) {
    case S::Icon: {
      if (!hooks_.chooseIcon) return;
      const int current = CellNumber(SiteList.Cell(S::IconNumber, row));
      const int chosen = hooks_.chooseIcon(current);
      // Choosing the same icon changes nothing and adds no history step.
      if (chosen == current) return;
      SetSiteIconNumber(history_, row, chosen);
      break;
    }
    case S::Offered:
      history_.SetCell(S::Offered, row, FlippedOffered(SiteList.Cell(S::Offered, row)));
      break;
    case S::Types: {
      if (!hooks_.pickKeywords) return;
      const auto picked =
          hooks_.pickKeywords(std::string(SiteList.Cell(S::Codes, row)), std::string(SiteList.Cell(S::Types, row)));
      // Compared before the write, since afterwards the cell holds the new codes.
      const bool codesChanged = picked && picked->codes != SiteList.Cell(S::Codes, row);
      if (picked) {
        const EditHistory::Action action(history_);
        history_.SetCell(S::Codes, row, picked->codes);
        history_.SetCell(S::Types, row, picked->types);
      }
      if (KeywordNamesEdited) RefreshTypeTexts();
      // The keyword editor may have rewritten type texts and dropped keywords from rows
      // (in place: no row moved).
      history_.Adopt();
      // Only new codes mark the list modified here, and the branch ends with ShowGrid instead of
      // ListChanged.
      if (codesChanged) SiteListModified = true;
      ShowGrid();
      return;
    }
    default:
      return;
  }
  ListChanged();
}

// ---- Find ----

void TFEdSite::FindClick() {
  // A cancelled dialog keeps the last text and options; an accepted one starts a fresh search from
  // the first match.
  const auto choice = findDlg_.Ask(findText_, findOptions_);
  if (!choice) return;
  findText_ = choice->text;
  findOptions_ = choice->options;
  running_ = GridSearch(findText_, findOptions_);
  ShowMatch(running_.FindFirst(SiteList));
}

void TFEdSite::FindNextClick() { ShowMatch(running_.FindNext(SiteList)); }

void TFEdSite::ShowMatch(const std::optional<CellPos>& found) {
  if (!found) {
    if (hooks_.inform) hooks_.inform(Dictionary().GetText(kTextNotFound));
    return;
  }
  // Selects the found cell and gives the grid the keyboard focus.
  ts_.SelectRow(found->row, found->col);
  ts_.View().grab_focus();
}

}  // namespace orbeta
