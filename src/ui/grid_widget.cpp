/*
 * Shows a GridTable in a GTK tree view. Each shown table row becomes one list-store row holding
 * the table row number and, for each widget column, text, picture and alignment. Widget columns
 * map to table columns through tableColumns_; row 0 of the table gives the default titles and data
 * starts at row 1. SetSource builds the columns and the model, FillRows and Refresh copy the table
 * into the model, and DrawCell styles each cell while it is painted. Edits go back into the table
 * as Windows-1252, and the signals report rows as table row numbers, not list positions.
 */
#include "ui/grid_widget.h"

#include <algorithm>
#include <utility>

#include "platform/codepage.h"

namespace orbeta {
namespace {

float AlignOf(HAlign align) {
  switch (align) {
    case HAlign::Left:
      return 0.0f;
    case HAlign::Center:
      return 0.5f;
    case HAlign::Right:
      return 1.0f;
  }
  // This is reached only for a value outside the enumerators; centring is the fallback.
  return 0.5f;
}

float AlignOf(VAlign align) {
  switch (align) {
    case VAlign::Top:
      return 0.0f;
    case VAlign::Center:
      return 0.5f;
    case VAlign::Bottom:
      return 1.0f;
  }
  return 0.5f;
}

Gtk::TreeModel::Path PathAt(std::size_t position) {
  Gtk::TreeModel::Path path;
  path.push_back(static_cast<int>(position));
  return path;
}

constexpr int kBoldWeight = 700;
constexpr int kNormalWeight = 400;
// Room the renderer and the column leave around a text, for the truncation test of tooltips.
constexpr int kCellPadding = 8;

void SetBackground(Gtk::CellRenderer& renderer, const std::optional<Gdk::RGBA>& colour) {
  // The renderers are shared by every row, so the set flag is cleared when there is no colour;
  // otherwise a cell would keep the previous cell's background.
  if (colour) renderer.property_cell_background_rgba() = *colour;
  renderer.property_cell_background_set() = colour.has_value();
}

}  // namespace

Gdk::RGBA GridWidget::StripeColour() {
  Gdk::RGBA colour;
  // Each 0-255 channel times 257 fills GDK's 16-bit range: 255 gives 65535 and 0 gives 0.
  colour.set_rgba_u(241 * 257, 243 * 257, 245 * 257);
  return colour;
}

GridWidget::GridWidget() {
  set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
  set_shadow_type(Gtk::SHADOW_IN);
  add(view_);
  view_.set_headers_visible(true);
  view_.set_enable_search(false);
  selection_ = view_.get_selection();
  selection_->set_mode(Gtk::SELECTION_SINGLE);
  // In range mode the view selects nothing; OnCursorChanged emits this signal instead.
  selection_->signal_changed().connect([this] { selectionChanged_.emit(SelectedRow()); });
  view_.signal_cursor_changed().connect(sigc::mem_fun(*this, &GridWidget::OnCursorChanged));
  // Passing false connects this before the view's default handler, so a Shift-click is taken
  // before the view moves the cursor.
  view_.signal_button_press_event().connect(sigc::mem_fun(*this, &GridWidget::OnButtonPress), false);
  view_.signal_row_activated().connect(
      [this](const Gtk::TreeModel::Path& path, Gtk::TreeViewColumn*) { rowActivated_.emit(RowAt(path)); });
  // The view gets motion and leave events only when it asks for them, and the hover hint needs
  // both.
  view_.add_events(Gdk::POINTER_MOTION_MASK | Gdk::LEAVE_NOTIFY_MASK);
  view_.signal_motion_notify_event().connect(sigc::mem_fun(*this, &GridWidget::OnMotion), false);
  view_.signal_leave_notify_event().connect(sigc::mem_fun(*this, &GridWidget::OnLeave), false);
  view_.signal_key_press_event().connect(sigc::mem_fun(*this, &GridWidget::OnKeyPress), false);
  view_.set_has_tooltip(true);
  view_.signal_query_tooltip().connect(sigc::mem_fun(*this, &GridWidget::OnQueryTooltip));
  view_.show();
}

// ---- Source ----

void GridWidget::SetSource(GridTable& table, std::vector<int> columns) {
  table_ = &table;
  // An empty column list means every table column; then Refresh follows later changes in the
  // table's column count.
  allColumns_ = columns.empty();
  tableColumns_ = allColumns_ ? AllColumns() : std::move(columns);
  allRows_ = true;
  titles_.clear();
  // The settings of each column are reset to fit the new column list.
  hiddenHere_.assign(tableColumns_.size(), false);
  editable_.assign(tableColumns_.size(), false);
  boldColumn_ = -1;
  searchColumn_ = -1;
  // Empty widths: every column starts at its initial width.
  BuildColumns({});
  FillRows();
}

void GridWidget::SetRows(std::vector<int> rows) {
  allRows_ = false;
  shownRows_ = std::move(rows);
  if (table_) FillRows();
}

void GridWidget::ShowAllRows() {
  allRows_ = true;
  if (table_) FillRows();
}

void GridWidget::Refresh() {
  if (!table_) return;
  if (allColumns_ && table_->ColCount() != ColumnCount()) {
    // The table gained or lost columns (a paste, a new list): the view follows, keeping the
    // settings of the columns that stay.
    std::vector<int> widths;
    // Only the columns that both the old and the new layout have keep their widths. Going from 5
    // to 3 columns keeps 3 widths; going from 3 to 5 also keeps 3, and the other two take their
    // initial widths.
    for (int column = 0; column < std::min(ColumnCount(), table_->ColCount()); ++column)
      widths.push_back(ColumnWidth(column));
    tableColumns_ = AllColumns();
    hiddenHere_.resize(tableColumns_.size(), false);
    editable_.resize(tableColumns_.size(), false);
    // A bold or search column that no longer exists is dropped.
    if (boldColumn_ >= ColumnCount()) boldColumn_ = -1;
    if (searchColumn_ >= ColumnCount()) searchColumn_ = -1;
    BuildColumns(std::move(widths));
  } else {
    UpdateTitles();
    UpdateColumnVisibility();
  }
  FillRows();
}

// at() throws for a column outside the widget's column list.
int GridWidget::TableColumn(int column) const { return tableColumns_.at(static_cast<std::size_t>(column)); }

std::vector<int> GridWidget::AllColumns() const {
  std::vector<int> columns(static_cast<std::size_t>(table_->ColCount()));
  for (int col = 0; col < table_->ColCount(); ++col) columns[static_cast<std::size_t>(col)] = col;
  return columns;
}

std::vector<int> GridWidget::AllDataRows() const {
  std::vector<int> rows;
  // Row 0 holds the titles, so the data rows start at 1.
  for (int row = 1; row < table_->RowCount(); ++row) rows.push_back(row);
  return rows;
}

// ---- Columns ----

// The tree model gets a new layout: the table row, then text, picture and alignment of each
// column.
void GridWidget::BuildModel() {
  Gtk::TreeModelColumnRecord record;
  rowColumn_ = std::make_unique<Gtk::TreeModelColumn<int>>();
  // Store order: the table row number at index 0, then four columns for each widget column. For
  // widget column 2 the text sits at 1 + 2 × 4 = 9.
  record.add(*rowColumn_);
  cellColumns_.clear();
  for (int column = 0; column < ColumnCount(); ++column) {
    auto cells = std::make_unique<CellColumns>();
    record.add(cells->text);
    record.add(cells->picture);
    record.add(cells->xalign);
    record.add(cells->yalign);
    cellColumns_.push_back(std::move(cells));
  }
  store_ = Gtk::ListStore::create(record);
}

// The width a column starts with: its table column's, or the default one for a column the
// table gives no width (or lacks).
int GridWidget::InitialWidth(int column) const {
  const int tableColumn = TableColumn(column);
  // A caller-given column list may name a column past the table's columns. Such a column, like one
  // with a width of 0 or less, gets the default width.
  const int width = tableColumn < table_->ColCount() ? table_->ColWidth(tableColumn) : 0;
  return width > 0 ? width : GridTable::kDefaultColWidth;
}

// Makes the view's columns anew, keeping the widths of the first `widths.size()` columns.
void GridWidget::BuildColumns(std::vector<int> widths) {
  // widths holds the kept widths, and the rest are filled in: with 2 kept and 5 columns, columns 2
  // to 4 take InitialWidth.
  for (int column = static_cast<int>(widths.size()); column < ColumnCount(); ++column)
    widths.push_back(InitialWidth(column));
  // The old view columns go first, since their cell functions index renderers_ and cellColumns_,
  // which are rebuilt below.
  view_.remove_all_columns();
  renderers_.clear();
  BuildModel();
  view_.set_model(store_);
  for (int column = 0; column < ColumnCount(); ++column)
    AddViewColumn(column, widths[static_cast<std::size_t>(column)]);
  // This is applied again because the search column index refers to the new model.
  SetSearchColumn(searchColumn_);
  UpdateTitles();
  UpdateColumnVisibility();
}

void GridWidget::AddViewColumn(int column, int width) {
  auto* viewColumn = Gtk::manage(new Gtk::TreeViewColumn());
  Renderers renderers{Gtk::manage(new Gtk::CellRendererPixbuf()), Gtk::manage(new Gtk::CellRendererPixbuf()),
                      Gtk::manage(new Gtk::CellRendererText())};
  // leading draws a picture before the text; alone draws a picture in a cell without text and
  // takes the spare room.
  viewColumn->pack_start(*renderers.leading, false);
  viewColumn->pack_start(*renderers.alone, true);
  viewColumn->pack_start(*renderers.text, true);
  // One function draws all three renderers of a cell: which of them shows depends on the
  // cell's text and picture together.
  viewColumn->set_cell_data_func(
      *renderers.text,
      [this, column](Gtk::CellRenderer*, const Gtk::TreeModel::iterator& iter) { DrawCell(iter, column); });
  // Row mode turns editing off in every column.
  renderers.text->property_editable() = editable_[static_cast<std::size_t>(column)] && !rowMode_;
  renderers.text->signal_edited().connect(
      [this, column](const Glib::ustring& path, const Glib::ustring& text) { OnEdited(path, text, column); });
  renderers.text->signal_editing_started().connect([this, column](Gtk::CellEditable*, const Glib::ustring& path) {
    // Editing reports the widget column and the table row, not the list position.
    editingStarted_.emit(column, RowAt(Gtk::TreeModel::Path(path)));
  });
  ApplyRowHeight(renderers);
  renderers_.push_back(renderers);

  auto* title = Gtk::manage(new Gtk::Label());
  Pango::AttrList bold;
  auto weight = Pango::Attribute::create_attr_weight(Pango::WEIGHT_BOLD);
  bold.insert(weight);
  title->set_attributes(bold);
  title->show();
  viewColumn->set_widget(*title);
  viewColumn->set_alignment(0.5f);
  viewColumn->set_clickable(true);
  viewColumn->signal_clicked().connect([this, column] { titleClicked_.emit(column); });
  // Fixed sizing keeps the width set here and resizable lets the user drag it, instead of the view
  // measuring every row.
  viewColumn->set_sizing(Gtk::TREE_VIEW_COLUMN_FIXED);
  viewColumn->set_fixed_width(width);
  viewColumn->set_resizable(true);
  view_.append_column(*viewColumn);
}

Gtk::TreeViewColumn* GridWidget::ViewColumn(int column) { return view_.get_column(column); }

int GridWidget::ColumnIndexOf(const Gtk::TreeViewColumn* viewColumn) const {
  if (!viewColumn) return -1;
  // The view's column order matches the widget's, since BuildColumns appends each column once, in
  // order.
  const std::vector<const Gtk::TreeViewColumn*> columns = view_.get_columns();
  const auto found = std::find(columns.begin(), columns.end(), viewColumn);
  return found == columns.end() ? -1 : static_cast<int>(found - columns.begin());
}

void GridWidget::UpdateTitles() {
  for (int column = 0; column < ColumnCount(); ++column) {
    const int tableColumn = TableColumn(column);
    std::string title;
    // Titles given with SetTitles win. When none are given, row 0 of the table names each column.
    // A titles list shorter than the columns leaves the later columns untitled.
    if (static_cast<std::size_t>(column) < titles_.size())
      title = titles_[static_cast<std::size_t>(column)];
    else if (titles_.empty() && table_->RowCount() > 0 && tableColumn < table_->ColCount())
      title = table_->Cell(tableColumn, 0);
    // Titles are held as Windows-1252 and shown as UTF-8.
    if (auto* label = dynamic_cast<Gtk::Label*>(ViewColumn(column)->get_widget())) label->set_text(Cp1252ToUtf8(title));
  }
}

bool GridWidget::ColumnShown(int column) const {
  const int tableColumn = TableColumn(column);
  // A column shows only when neither this widget nor the table hides it, it exists in the table,
  // and its table width is above 0.
  return !hiddenHere_.at(static_cast<std::size_t>(column)) && tableColumn < table_->ColCount() &&
         !table_->ColumnHidden(tableColumn) && table_->ColWidth(tableColumn) > 0;
}

// Shows the columns that are not hidden; the last of them stretches to the widget's width.
void GridWidget::UpdateColumnVisibility() {
  int last = -1;
  for (int column = 0; column < ColumnCount(); ++column) {
    const bool shown = ColumnShown(column);
    ViewColumn(column)->set_visible(shown);
    if (shown) last = column;
  }
  // Only the last shown column expands, so it takes the spare width; with no column shown, none
  // expands.
  for (int column = 0; column < ColumnCount(); ++column) ViewColumn(column)->set_expand(column == last);
}

void GridWidget::SetTitles(std::vector<std::string> titles) {
  titles_ = std::move(titles);
  if (table_) UpdateTitles();
}

int GridWidget::ColumnWidth(int column) const { return view_.get_column(column)->get_fixed_width(); }

void GridWidget::SetColumnWidth(int column, int width) {
  // Widths of 0 or less are ignored.
  if (width > 0) ViewColumn(column)->set_fixed_width(width);
}

void GridWidget::SetColumnHidden(int column, bool hidden) {
  hiddenHere_.at(static_cast<std::size_t>(column)) = hidden;
  UpdateColumnVisibility();
}

void GridWidget::SetBoldColumn(int column) {
  boldColumn_ = column;
  view_.queue_draw();
}

void GridWidget::SetStriped(bool striped) {
  striped_ = striped;
  view_.queue_draw();
}

void GridWidget::SetCellStyler(CellStyler styler) {
  styler_ = std::move(styler);
  view_.queue_draw();
}

void GridWidget::SetImages(std::vector<Glib::RefPtr<Gdk::Pixbuf>> images) {
  images_ = std::move(images);
  if (table_) FillRows();
}

void GridWidget::SetRowHeight(int height) {
  rowHeight_ = height;
  for (const Renderers& renderers : renderers_) ApplyRowHeight(renderers);
  // The renderers set the fixed row height, and columns_autosize makes the view measure again.
  view_.columns_autosize();
}

void GridWidget::ApplyRowHeight(const Renderers& renderers) const {
  renderers.leading->set_fixed_size(-1, rowHeight_);
  renderers.alone->set_fixed_size(-1, rowHeight_);
  renderers.text->set_fixed_size(-1, rowHeight_);
}

void GridWidget::SetEditable(int column, bool editable) {
  editable_.at(static_cast<std::size_t>(column)) = editable;
  renderers_.at(static_cast<std::size_t>(column)).text->property_editable() = editable && !rowMode_;
}

void GridWidget::SetSearchColumn(int column) {
  searchColumn_ = column;
  view_.set_enable_search(column >= 0);
  // Search runs on the text store column of the given widget column. at() throws for a column past
  // the list.
  view_.set_search_column(column >= 0 ? cellColumns_.at(static_cast<std::size_t>(column))->text.index() : -1);
}

// ---- Rows ----

// Makes the model hold one row per shown table row and writes every cell; rows already in
// the model are overwritten in place so that the selection and the scroll position stay.
void GridWidget::FillRows() {
  if (allRows_) {
    // Showing all rows takes every data row afresh, so rows the table gained appear.
    shownRows_ = AllDataRows();
  } else {
    // A given row list loses the title row and the rows the table no longer has: with a table of 4
    // rows, [0, 2, 5] becomes [2].
    std::erase_if(shownRows_, [this](int row) { return row < 1 || row >= table_->RowCount(); });
  }
  const std::size_t count = shownRows_.size();
  while (store_->children().size() > count) store_->erase(store_->get_iter(PathAt(store_->children().size() - 1)));
  while (store_->children().size() < count) store_->append();
  std::size_t index = 0;
  for (const Gtk::TreeRow& treeRow : store_->children()) FillRow(treeRow, shownRows_[index++]);
}

void GridWidget::FillRow(const Gtk::TreeRow& treeRow, int row) {
  treeRow.set_value(*rowColumn_, row);
  for (int column = 0; column < ColumnCount(); ++column) {
    const CellColumns& cells = *cellColumns_[static_cast<std::size_t>(column)];
    const int tableColumn = TableColumn(column);
    const bool inTable = tableColumn < table_->ColCount();
    const std::optional<GridPicture> picture = inTable ? table_->Picture(tableColumn, row) : std::nullopt;
    // A column past the table's columns shows empty, with no picture and centred alignment.
    treeRow.set_value(cells.text, Glib::ustring(inTable ? Cp1252ToUtf8(table_->Cell(tableColumn, row)) : ""));
    treeRow.set_value(cells.picture, ImageOf(picture));
    treeRow.set_value(cells.xalign, picture ? AlignOf(picture->halign) : 0.5f);
    treeRow.set_value(cells.yalign, picture ? AlignOf(picture->valign) : 0.5f);
  }
}

Glib::RefPtr<Gdk::Pixbuf> GridWidget::ImageOf(const std::optional<GridPicture>& picture) const {
  // A missing picture, or an index outside images_, gives a null pixbuf, so no picture shows.
  if (!picture || picture->image < 0 || picture->image >= static_cast<int>(images_.size())) return {};
  return images_[static_cast<std::size_t>(picture->image)];
}

int GridWidget::RowAt(const Gtk::TreeModel::Path& path) const {
  if (!store_ || path.empty()) return -1;
  const Gtk::TreeModel::iterator iter = store_->get_iter(path);
  // An invalid path gives -1, the same as an empty one.
  return iter ? iter->get_value(*rowColumn_) : -1;
}

Gtk::TreeModel::Path GridWidget::PathOf(int row) const {
  const auto found = std::find(shownRows_.begin(), shownRows_.end(), row);
  // A row that is not shown gives an empty path, which callers take as not found.
  if (found == shownRows_.end()) return {};
  return PathAt(static_cast<std::size_t>(found - shownRows_.begin()));
}

// ---- Drawing ----

// Sets the three renderers of a cell: the text with the cell's style, and its picture either
// before the text or, in a cell without text, alone at the picture's alignment.
void GridWidget::DrawCell(const Gtk::TreeModel::iterator& iter, int column) {
  const Gtk::TreeRow treeRow = *iter;
  const CellColumns& cells = *cellColumns_[static_cast<std::size_t>(column)];
  const Renderers& renderers = renderers_[static_cast<std::size_t>(column)];
  // Stripes go by position in the list, not by table row, so a filtered list still alternates
  // evenly.
  const int position = store_->get_path(iter)[0];

  CellStyle style;
  style.bold = column == boldColumn_;
  // The order sets priority: the stripe first, then the styler, which may change any of it, then
  // the range selection colours, which override both.
  if (striped_ && position % 2 == 1) style.background = StripeColour();
  if (styler_) styler_(column, treeRow.get_value(*rowColumn_), style);
  if (rangeSelection_ && InSelection(column, treeRow.get_value(*rowColumn_))) {
    style.background = SelectionColour();
    style.foreground = SelectionTextColour();
  }

  const Glib::ustring text = treeRow.get_value(cells.text);
  const Glib::RefPtr<Gdk::Pixbuf> picture = treeRow.get_value(cells.picture);
  const float yalign = treeRow.get_value(cells.yalign);

  renderers.text->property_text() = text;
  // A cell with a picture but no text hides the text renderer, so the picture alone fills the
  // cell.
  renderers.text->property_visible() = !(text.empty() && picture);
  renderers.text->property_weight() = style.bold ? kBoldWeight : kNormalWeight;
  renderers.text->property_xalign() = style.xalign;
  if (style.foreground) renderers.text->property_foreground_rgba() = *style.foreground;
  // The flag is cleared when there is no foreground, so the shared renderer drops the colour of
  // the previous cell.
  renderers.text->property_foreground_set() = style.foreground.has_value();

  renderers.leading->property_visible() = picture && !text.empty();
  renderers.alone->property_visible() = picture && text.empty();
  for (Gtk::CellRendererPixbuf* pictureRenderer : {renderers.leading, renderers.alone}) {
    pictureRenderer->property_pixbuf() = picture;
    pictureRenderer->property_yalign() = yalign;
  }
  renderers.alone->property_xalign() = treeRow.get_value(cells.xalign);

  SetBackground(*renderers.text, style.background);
  SetBackground(*renderers.leading, style.background);
  SetBackground(*renderers.alone, style.background);
}

// ---- Selection and editing ----

int GridWidget::SelectedRow() const {
  // In range mode the view's selection is off, so the cursor's row stands for the selected row.
  if (rangeSelection_) return CursorRow();
  const auto iter = selection_->get_selected();
  return iter ? iter->get_value(*rowColumn_) : -1;
}

int GridWidget::CursorColumn() const {
  Gtk::TreeModel::Path path;
  Gtk::TreeViewColumn* viewColumn = nullptr;
  // get_cursor is not const in gtkmm; the call only reads the view.
  const_cast<Gtk::TreeView&>(view_).get_cursor(path, viewColumn);
  return ColumnIndexOf(viewColumn);
}

bool GridWidget::SelectRow(int row, int column) {
  const Gtk::TreeModel::Path path = PathOf(row);
  if (path.empty() || column < 0 || column >= ColumnCount()) return false;
  PlaceCursor(path, column);
  return true;
}

bool GridWidget::StartEditing(int row, int column) {
  const Gtk::TreeModel::Path path = PathOf(row);
  if (path.empty() || column < 0 || column >= ColumnCount() || !editable_[static_cast<std::size_t>(column)])
    return false;
  view_.grab_focus();
  // Passing true opens the cell's editor at once.
  view_.set_cursor(path, *ViewColumn(column), true);
  return true;
}

// The edited text goes into the table; the model shows what the table now holds. A text that
// Windows-1252 cannot hold is never committed with "?" in place of what it lacks.
void GridWidget::OnEdited(const Glib::ustring& path, const Glib::ustring& text, int column) {
  const Gtk::TreeModel::iterator iter = store_->get_iter(path);
  const int tableColumn = TableColumn(column);
  if (!iter || tableColumn >= table_->ColCount()) return;
  const int row = iter->get_value(*rowColumn_);
  // The table may have shrunk since the model was filled; such a row is not written.
  if (row >= table_->RowCount()) return;
  const std::string stored = Utf8ToCp1252(text.raw());
  // This is a round trip: when converting to Windows-1252 and back changes the text, some
  // character has no Windows-1252 form. The edit is then refused and the table keeps its value.
  if (Cp1252ToUtf8(stored) != text.raw()) {
    view_.error_bell();
    cellRefused_.emit(column, row);
    return;
  }
  // The edit check may refuse a value silently; the model keeps showing the old text.
  if (editCheck_ && !editCheck_(column, row, stored)) return;
  table_->SetCell(tableColumn, row, stored);
  // The model shows what the table holds after SetCell, which may differ from what was typed.
  iter->set_value(cellColumns_[static_cast<std::size_t>(column)]->text,
                  Glib::ustring(Cp1252ToUtf8(table_->Cell(tableColumn, row))));
  cellEdited_.emit(column, row);
  changed_.emit();
}

// ---- Pointer ----

bool GridWidget::OnMotion(GdkEventMotion* event) {
  int row = -1;
  const Glib::RefPtr<Gdk::Window> bin = view_.get_bin_window();
  Gtk::TreeModel::Path path;
  Gtk::TreeViewColumn* viewColumn = nullptr;
  int cellX = 0;
  int cellY = 0;
  // Only motion over the rows' window counts; over the headers the row stays -1.
  if (bin && event->window == bin->gobj() &&
      view_.get_path_at_pos(static_cast<int>(event->x), static_cast<int>(event->y), path, viewColumn, cellX, cellY))
    row = RowAt(path);
  // The hint is emitted only when the hovered row changes, not on every motion.
  SetHoveredRow(row);
  // Dragging with the button held stretches the cell range to the cell under the pointer.
  if (rangeSelection_ && row >= 0 && (event->state & GDK_BUTTON1_MASK)) MoveCursorKeepingAnchor(path, viewColumn);
  return false;
}

bool GridWidget::OnLeave(GdkEventCrossing*) {
  SetHoveredRow(-1);
  return false;
}

void GridWidget::SetHoveredRow(int row) {
  if (row == hoveredRow_) return;
  hoveredRow_ = row;
  hint_.emit(row);
}

// A cell whose text is wider than its column shows the full text as its tooltip.
bool GridWidget::OnQueryTooltip(int x, int y, bool keyboard, const Glib::RefPtr<Gtk::Tooltip>& tooltip) {
  Gtk::TreeModel::Path path;
  // The context path turns the widget coordinates into those of the rows' window.
  if (!store_ || keyboard || !view_.get_tooltip_context_path(x, y, false, path)) return false;
  Gtk::TreeModel::Path cellPath;
  Gtk::TreeViewColumn* viewColumn = nullptr;
  int cellX = 0;
  int cellY = 0;
  if (!view_.get_path_at_pos(x, y, cellPath, viewColumn, cellX, cellY)) return false;
  const int column = ColumnIndexOf(viewColumn);
  // A point on no known column gives no tooltip.
  if (column < 0) return false;
  const Gtk::TreeModel::iterator iter = store_->get_iter(cellPath);
  const Glib::ustring text = iter->get_value(cellColumns_[static_cast<std::size_t>(column)]->text);
  // The text is measured in the view's font, bold for the bold column, so it matches how the cell
  // draws it.
  auto layout = view_.create_pango_layout(text);
  if (column == boldColumn_) {
    Pango::AttrList bold;
    auto weight = Pango::Attribute::create_attr_weight(Pango::WEIGHT_BOLD);
    bold.insert(weight);
    layout->set_attributes(bold);
  }
  int textWidth = 0;
  int textHeight = 0;
  layout->get_pixel_size(textWidth, textHeight);
  // A text 120 pixels wide in a column 125 wide gets a tooltip, since 120 + 8 > 125; in a column
  // 128 wide it does not.
  if (text.empty() || textWidth + kCellPadding <= viewColumn->get_width()) return false;
  tooltip->set_text(text);
  // The tooltip area is the cell, so the tooltip is queried again when the pointer reaches another
  // cell.
  view_.set_tooltip_cell(tooltip, &cellPath, viewColumn, nullptr);
  return true;
}

}  // namespace orbeta
