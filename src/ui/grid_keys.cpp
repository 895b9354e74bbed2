/*
 * Maps key presses to grid actions and carries them out on the widget's table. OnKeyPress
 * classifies the key with GridKeyOf, then inserts or deletes a row, asks the clipboard for text,
 * moves between cells or emits the space signal. Row changes go through the row hooks when they
 * are set, else straight to the table. After each change the view is refilled, the cursor is
 * placed and changed_ is emitted. What is thrown inside is reported by Guarded and leaves the key
 * unhandled.
 */
#include "ui/grid_keys.h"

#include <gtk/gtk.h>

#include <algorithm>

#include "ui/error_report.h"
#include "lists/grid_clipboard.h"
#include "ui/grid_widget.h"
#include "platform/codepage.h"

namespace orbeta {

GridKey GridKeyOf(const GdkEventKey& event) {
  // Lock keys such as Caps Lock and Num Lock fall outside GTK's default modifier mask, so they
  // never make a key count as modified.
  const unsigned modifiers = event.state & gtk_accelerator_get_default_mod_mask();
  const bool plain = modifiers == 0;
  switch (event.keyval) {
    case GDK_KEY_space:
    case GDK_KEY_KP_Space:
      return plain ? GridKey::Space : GridKey::Other;
    case GDK_KEY_Insert:
    case GDK_KEY_KP_Insert:
      if (plain) return GridKey::InsertRow;
      return modifiers == GDK_SHIFT_MASK ? GridKey::Paste : GridKey::Other;
    case GDK_KEY_Delete:
    case GDK_KEY_KP_Delete:
      return plain ? GridKey::DeleteRow : GridKey::Other;
    case GDK_KEY_Tab:
    case GDK_KEY_KP_Tab:
      if (plain) return GridKey::NextCell;
      return modifiers == GDK_SHIFT_MASK ? GridKey::PreviousCell : GridKey::Other;
    // Shift+Tab usually arrives as ISO_Left_Tab with Shift still set, so only that pairing counts
    // here.
    case GDK_KEY_ISO_Left_Tab:
      return modifiers == GDK_SHIFT_MASK ? GridKey::PreviousCell : GridKey::Other;
    case GDK_KEY_v:
    case GDK_KEY_V:
      return modifiers == GDK_CONTROL_MASK ? GridKey::Paste : GridKey::Other;
    default:
      return GridKey::Other;
  }
}

// Only keys typed into the view itself count: while a cell is edited, its entry has the focus
// and keeps its own meaning of these keys.
bool GridWidget::OnKeyPress(GdkEventKey* event) {
  if (!table_ || !view_.has_focus()) return false;
  bool handled = false;
  Guarded([&] {
    switch (GridKeyOf(*event)) {
      case GridKey::Space:
        if (space_.empty() || SelectedRow() < 0 || CursorColumn() < 0) return;
        space_.emit(CursorColumn(), SelectedRow());
        handled = true;
        return;
      case GridKey::InsertRow:
        handled = editKeys_.insertRow && InsertRowAtCursor();
        return;
      case GridKey::DeleteRow:
        handled = editKeys_.deleteRow && DeleteCursorRow();
        return;
      case GridKey::Paste:
        if (!editKeys_.paste || !allRows_) return;
        // The text arrives later, in OnClipboardText. The key counts as handled at once, whatever
        // the clipboard turns out to hold.
        Gtk::Clipboard::get()->request_text(sigc::mem_fun(*this, &GridWidget::OnClipboardText));
        handled = true;
        return;
      case GridKey::NextCell:
      case GridKey::PreviousCell:
        // Only grids with cell ranges move by cell; elsewhere Tab moves the focus on.
        handled = rangeSelection_ && MoveToNeighbourCell(GridKeyOf(*event) == GridKey::NextCell);
        return;
      case GridKey::Other:
        return;
    }
  });
  return handled;
}

void GridWidget::OnClipboardText(const Glib::ustring& text) {
  Guarded([&] { PasteText(text.raw()); });
}

bool GridWidget::InsertRowAtCursor() {
  if (!table_ || !allRows_) return false;
  // With no selected row the new row goes at the end: in a table of 5 rows it becomes row 5.
  const int row = SelectedRow() >= 0 ? SelectedRow() : table_->RowCount();
  const int column = std::max(CursorColumn(), 0);
  if (rowHooks_.insert) {
    rowHooks_.insert(row);
  } else {
    table_->InsertRow(row);
  }
  Refresh();
  SelectRow(row, column);
  changed_.emit();
  return true;
}

bool GridWidget::DeleteCursorRow() {
  const int row = SelectedRow();
  // Row 0 holds the titles and is never deleted, and one data row must stay: with 2 rows (titles
  // and one data row) nothing is deleted.
  if (!table_ || !allRows_ || row < 1 || table_->RowCount() < 3) return false;
  if (rowHooks_.mayRemove && !rowHooks_.mayRemove(row)) return false;
  const int column = std::max(CursorColumn(), 0);
  if (rowHooks_.remove) {
    rowHooks_.remove(row);
  } else {
    table_->DeleteRow(row);
  }
  Refresh();
  // Deleting the last row moves the cursor up. Deleting row 4 of 5 leaves 4 rows, and the cursor
  // lands on row min(4, 3) = 3.
  SelectRow(std::min(row, table_->RowCount() - 1), column);
  changed_.emit();
  return true;
}

bool GridWidget::PasteText(const std::string& utf8) {
  if (!table_ || !allRows_ || utf8.empty()) return false;
  const int cursorColumn = CursorColumn();
  // A set pasteColumn overrides the cursor's column and marks the target as a single column.
  const int column = editKeys_.pasteColumn >= 0 ? editKeys_.pasteColumn : cursorColumn;
  if (column < 0 || column >= ColumnCount() || TableColumn(column) >= table_->ColCount()) return false;
  PasteTarget target;
  target.column = TableColumn(column);
  target.row = SelectedRow() >= 0 ? SelectedRow() : table_->RowCount();
  target.oneColumn = editKeys_.pasteColumn >= 0;
  target.makeRow = rowHooks_.insert;
  int rows = 0;
  try {
    rows = PasteCells(*table_, SplitClipboardText(Utf8ToCp1252(utf8)), target);
  } catch (...) {
    // A row maker that failed half-way has still changed the table.
    Refresh();
    changed_.emit();
    throw;
  }
  // When nothing was pasted, the view and the selection stay as they are and no change is emitted.
  if (rows == 0) return false;
  Refresh();
  SelectRow(target.row, std::max(cursorColumn, 0));
  changed_.emit();
  return true;
}

}  // namespace orbeta
