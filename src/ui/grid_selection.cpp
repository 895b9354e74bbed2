// The grid widget's cell ranges and whole-row mode, for the site list editor.
#include <algorithm>

#include "ui/grid_widget.h"

namespace orbeta {

Gdk::RGBA GridWidget::SelectionColour() {
  Gdk::RGBA colour;
  colour.set_rgba_u(51 * 257, 102 * 257, 170 * 257);
  return colour;
}

Gdk::RGBA GridWidget::SelectionTextColour() { return Gdk::RGBA("white"); }

void GridWidget::SetRangeSelection(bool on) {
  rangeSelection_ = on;
  // The view's own row highlight would hide the range; the cursor stays the view's.
  selection_->set_mode(on ? Gtk::SELECTION_NONE : Gtk::SELECTION_SINGLE);
  SetRowMode(false);
  anchorRow_ = CursorRow();
  anchorColumn_ = CursorColumn();
  view_.queue_draw();
}

void GridWidget::SetRowMode(bool on) {
  if (rowMode_ == on) return;
  rowMode_ = on;
  for (std::size_t column = 0; column < renderers_.size(); ++column)
    renderers_[column].text->property_editable() = editable_[column] && !rowMode_;
  view_.queue_draw();
}

int GridWidget::CursorRow() const {
  Gtk::TreeModel::Path path;
  Gtk::TreeViewColumn* viewColumn = nullptr;
  const_cast<Gtk::TreeView&>(view_).get_cursor(path, viewColumn);
  return RowAt(path);
}

std::optional<CellRange> GridWidget::SelectedRange() const {
  const int row = CursorRow();
  const int column = std::max(CursorColumn(), 0);
  if (row < 0) return std::nullopt;
  if (!rangeSelection_) return CellRange{column, row, column, row};
  const int anchorRow = anchorRow_ >= 0 ? anchorRow_ : row;
  const int anchorColumn = anchorColumn_ >= 0 ? anchorColumn_ : column;
  CellRange range{std::min(anchorColumn, column), std::min(anchorRow, row), std::max(anchorColumn, column),
                  std::max(anchorRow, row)};
  if (rowMode_) {
    range.left = 0;
    range.right = ColumnCount() - 1;
  }
  return range;
}

bool GridWidget::InSelection(int column, int row) const {
  const std::optional<CellRange> range = SelectedRange();
  return range && column >= range->left && column <= range->right && row >= range->top && row <= range->bottom;
}

// A cursor moved by a click or a key starts a new range there; only a Shift press or a drag
// keeps the anchor.
void GridWidget::OnCursorChanged() {
  if (!rangeSelection_) return;
  if (!keepAnchor_) {
    anchorRow_ = CursorRow();
    anchorColumn_ = CursorColumn();
  }
  view_.queue_draw();
  selectionChanged_.emit(SelectedRow());
}

bool GridWidget::OnButtonPress(GdkEventButton* event) {
  if (!rangeSelection_ || event->type != GDK_BUTTON_PRESS || event->button != 1) return false;
  Gtk::TreeModel::Path path;
  Gtk::TreeViewColumn* viewColumn = nullptr;
  int cellX = 0;
  int cellY = 0;
  if (!view_.get_path_at_pos(static_cast<int>(event->x), static_cast<int>(event->y), path, viewColumn, cellX, cellY))
    return false;
  const bool shift = (event->state & GDK_SHIFT_MASK) != 0;
  SetRowMode(shift);
  if (!shift) return false;  // the view moves the cursor and may start editing
  view_.grab_focus();
  MoveCursorKeepingAnchor(path, viewColumn);
  return true;
}

void GridWidget::MoveCursorKeepingAnchor(const Gtk::TreeModel::Path& path, Gtk::TreeViewColumn* viewColumn) {
  if (!viewColumn) return;
  Gtk::TreeModel::Path current;
  Gtk::TreeViewColumn* currentColumn = nullptr;
  view_.get_cursor(current, currentColumn);
  if (current == path && currentColumn == viewColumn) return;
  if (anchorRow_ < 0) {
    anchorRow_ = RowAt(current.empty() ? path : current);
    anchorColumn_ = ColumnIndexOf(currentColumn ? currentColumn : viewColumn);
  }
  keepAnchor_ = true;
  view_.set_cursor(path, *viewColumn, false);
  keepAnchor_ = false;
}

// Tab: the next shown column, or the first of the next row; Shift+Tab the other way. False at
// either end of the grid.
bool GridWidget::MoveToNeighbourCell(bool forward) {
  Gtk::TreeModel::Path path;
  Gtk::TreeViewColumn* viewColumn = nullptr;
  view_.get_cursor(path, viewColumn);
  if (path.empty()) return false;
  int position = path[0];
  int column = ColumnIndexOf(viewColumn);
  const int rows = static_cast<int>(shownRows_.size());
  for (;;) {
    column += forward ? 1 : -1;
    if (column >= ColumnCount()) {
      column = 0;
      ++position;
    } else if (column < 0) {
      column = ColumnCount() - 1;
      --position;
    }
    if (position < 0 || position >= rows) return false;
    if (ColumnShown(column)) break;
  }
  Gtk::TreeModel::Path next;
  next.push_back(position);
  PlaceCursor(next, column);
  return true;
}

// The view tells of a new cursor before it has taken the new column: the range starts again
// at the cell the cursor now stands on, which is then brought into sight.
void GridWidget::PlaceCursor(const Gtk::TreeModel::Path& path, int column) {
  view_.set_cursor(path, *ViewColumn(column), false);
  if (rangeSelection_ && !keepAnchor_) {
    anchorRow_ = RowAt(path);
    anchorColumn_ = column;
    view_.queue_draw();
  }
  if (ColumnShown(column)) {
    view_.scroll_to_cell(path, *ViewColumn(column));
  } else {
    view_.scroll_to_row(path);
  }
}

}  // namespace orbeta
