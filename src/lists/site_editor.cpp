#include "lists/site_editor.h"

#include <gtk/gtk.h>

#include "app/settings.h"
#include "ui/colours.h"
#include "ui/error_report.h"
#include "language/dictionary.h"
#include "lists/column_widths.h"
#include "lists/list_state.h"
#include "lists/site_list.h"
#include "platform/codepage.h"

namespace orbeta {
namespace {

using S = SiteRecord;

constexpr int kRowHeight = 18;
constexpr int kFileNamePanelWidth = 200;

// Cells the administrator cannot type into.
Gdk::RGBA ReadOnlyColour() { return RgbColour(241, 243, 245); }

bool ReadOnlyColumn(int column) {
  return column == S::Icon || column == S::Offered || column == S::Types || column == S::Codes ||
         column == S::IconNumber;
}

}  // namespace

TFEdSite::TFEdSite(Gtk::Window& owner, SiteEditorHooks hooks)
    : ModalDialog(owner), hooks_(std::move(hooks)), findDlg_(*this) {
  set_default_size(900, 600);
  accels_ = Gtk::AccelGroup::create();
  add_accel_group(accels_);
  BuildMenus();
  BuildToolBar();
  toolBar_.set_toolbar_style(Gtk::TOOLBAR_ICONS);
  panel0_.set_size_request(kFileNamePanelWidth, -1);
  panel0_.set_xalign(0.0f);
  panel1_.set_xalign(0.0f);
  panel0_.set_ellipsize(Pango::ELLIPSIZE_END);
  panel1_.set_ellipsize(Pango::ELLIPSIZE_END);
  statusBar_.set_spacing(8);
  statusBar_.set_border_width(2);
  statusBar_.pack_start(panel0_, Gtk::PACK_SHRINK);
  statusBar_.pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_VERTICAL), Gtk::PACK_SHRINK);
  statusBar_.pack_start(panel1_, Gtk::PACK_EXPAND_WIDGET);
  statusBar_.pack_end(panel2_, Gtk::PACK_SHRINK);
  statusBar_.pack_end(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_VERTICAL), Gtk::PACK_SHRINK);
  body_.pack_start(dbMenu_, Gtk::PACK_SHRINK);
  body_.pack_start(toolBar_, Gtk::PACK_SHRINK);
  body_.pack_start(ts_, Gtk::PACK_EXPAND_WIDGET);
  body_.pack_start(statusBar_, Gtk::PACK_SHRINK);
  add(body_);
  body_.show_all();

  ts_.signal_title_clicked().connect([this](int column) { Guarded([&] { SortOn(column); }); });
  ts_.signal_row_activated().connect([this](int row) { Guarded([&] { ActOnCell(ts_.CursorColumn(), row); }); });
  // Cells, the Insert key's rows: whatever the grid changes itself.
  ts_.signal_changed().connect([this] {
    SiteListModified = true;
    UpdateCaption();
  });
  ts_.SetRowHooks({.insert = [this](int row) { history_.InsertRow(row); }, .remove = {}, .mayRemove = {}});
  ts_.signal_editing_started().connect(
      [this](int column, int row) { editBefore_ = std::string(SiteList.Cell(ts_.TableColumn(column), row)); });
  ts_.signal_cell_edited().connect([this](int column, int row) {
    history_.CellWasSet(ts_.TableColumn(column), row, editBefore_);
    if (row == ts_.SelectedRow()) SetStatus(1, std::string(SiteList.Cell(S::Name, row)));
  });
  ts_.SetEditCheck([this](int column, int, const std::string& text) {
    bool accepted = false;
    Guarded([&] { accepted = AcceptCellText(ts_.TableColumn(column), text); });
    return accepted;
  });
  ts_.signal_space().connect([this](int column, int row) { Guarded([&] { ActOnCell(column, row); }); });
  ts_.signal_selection_changed().connect([this](int row) {
    if (row > 0 && row < SiteList.RowCount()) SetStatus(1, std::string(SiteList.Cell(S::Name, row)));
  });
  signal_key_press_event().connect(sigc::mem_fun(*this, &TFEdSite::OnKeyPress), false);
  // "event" comes before "delete-event": the question about unsaved edits is asked first.
  signal_event().connect(sigc::mem_fun(*this, &TFEdSite::OnEvent), false);
  widths_ = ReadColumnWidths(kSiteEditorWidthsKey, S::ColumnCount);
  Translate();
}

TFEdSite::~TFEdSite() { SaveColumnWidths(); }

// ---- Showing ----

void TFEdSite::OnShowModal() {
  history_.Clear();
  Translate();
  ShowGrid();
  if (pendingCursor_) ts_.SelectRow(pendingCursor_->row, pendingCursor_->col);
  pendingCursor_.reset();
  ts_.View().grab_focus();
  maximize();
}

SiteEditorResult TFEdSite::ShowEditor() {
  EditorSession session;
  ShowModal();
  SiteEditorResult result;
  result.shown = true;
  result.rowsChanged = session.Finish();
  result.rebuild = EditorSession::RebuildAfter(result.rowsChanged);
  return result;
}

SiteEditorResult TFEdSite::ShowEditorAtSite(const std::string& name, int row) {
  GridSearch search(name, FindOptions{true, false, false});
  std::optional<CellPos> found;
  if (row > 0 && row < SiteList.RowCount() && SiteList.Cell(S::Name, row) == name) {
    found = search.StartAt(CellPos{S::Name, row});
  } else {
    found = search.FindFirst(SiteList);
  }
  if (!found) {
    if (auto display = Gdk::Display::get_default()) display->beep();
    return {};
  }
  running_ = search;
  pendingCursor_ = CellPos{S::Name, found->row};
  return ShowEditor();
}

void TFEdSite::Translate() {
  UpdateCaption();
  TranslateMenus();
  SetStatus(0, FileNamePart(CurrentSiteFile));
  if (SiteList.RowCount() > 1 && SiteList.ColCount() > S::Name &&
      SiteList.Cell(S::Name, 0) != Dictionary().GetText(S::NameTitle)) {
    WriteSiteListTitles();
    history_.Adopt();
    if (gridBuilt_) ts_.Refresh();
  }
}

// ---- Grid ----

// The grid shows the list's every row and column; the first showing sets it up, later ones
// read the list again.
void TFEdSite::ShowGrid() {
  if (gridBuilt_ && ts_.ColumnCount() == SiteList.ColCount()) {
    ts_.Refresh();
    return;
  }
  ts_.SetSource(SiteList);
  ts_.SetRangeSelection(true);
  // Insert adds a row; Delete alone removes none, and pastes go through the menu's command,
  // which may widen the list.
  ts_.SetEditKeys({.insertRow = true});
  for (int column : {S::Name, S::Domain, S::HomePage, S::Note})
    if (column < ts_.ColumnCount()) ts_.SetEditable(column, true);
  ts_.SetRowHeight(kRowHeight);
  ts_.SetCellStyler([this](int column, int row, GridWidget::CellStyle& style) { StyleCell(column, row, style); });
  if (hooks_.siteImages) ts_.SetImages(hooks_.siteImages());
  ApplyColumnWidths();
  gridBuilt_ = true;
}

void TFEdSite::StyleCell(int column, int row, GridWidget::CellStyle& style) const {
  if (row < 1 || row >= SiteList.RowCount()) return;
  if (ReadOnlyColumn(column)) style.background = ReadOnlyColour();
  if (column == S::Offered) style.xalign = 0.5f;
  if (column == S::Name && SiteList.ColCount() > S::Offered) {
    const bool offered = SiteList.Cell(S::Offered, row) != " ";
    style.bold = offered;
    if (!offered) {
      style.background = ReadOnlyColour();
      style.xalign = 1.0f;
    }
  }
}

// The list changed under the grid: it is shown again and counts as modified.
void TFEdSite::ListChanged() {
  SiteListModified = true;
  ShowGrid();
  UpdateCaption();
}

// A title click sorts on its column: the arrow shows the column and direction, the cursor stays
// on its record, and the list does not count as edited (a save sorts on the names anyway).
void TFEdSite::SortOn(int column) {
  const int row = ts_.SelectedRow();
  const int cursorColumn = std::max(ts_.CursorColumn(), 0);
  const SortDirection direction = sort_.TitleClicked(history_, column);
  ShowGrid();
  for (int at = 0; at < ts_.ColumnCount(); ++at)
    if (Gtk::TreeViewColumn* viewColumn = ts_.View().get_column(at)) viewColumn->set_sort_indicator(at == column);
  if (Gtk::TreeViewColumn* viewColumn = ts_.View().get_column(column))
    viewColumn->set_sort_order(direction == SortDirection::Ascending ? Gtk::SORT_ASCENDING : Gtk::SORT_DESCENDING);
  if (row > 0) ts_.SelectRow(sort_.RowAfterSort(row), cursorColumn);
}

// The caption names the file, with a "*" while there are unsaved edits; the status bar counts
// the sites.
void TFEdSite::UpdateCaption() {
  set_title(Cp1252ToUtf8(SiteEditorCaption() + (SiteListModified ? " *" : "")));
  SetStatus(2, RowCountText(SiteList.RowCount() - 1));
}

void TFEdSite::ApplyColumnWidths() {
  for (std::size_t column = 0; column < widths_.size() && column < static_cast<std::size_t>(ts_.ColumnCount());
       ++column)
    if (widths_[column] && *widths_[column] > 0) ts_.SetColumnWidth(static_cast<int>(column), *widths_[column]);
}

void TFEdSite::SaveColumnWidths() {
  if (!gridBuilt_) return;
  std::vector<int> widths;
  for (int column = 0; column < S::ColumnCount && column < ts_.ColumnCount(); ++column)
    widths.push_back(ts_.ColumnWidth(column));
  Guarded([&] { WriteColumnWidths(kSiteEditorWidthsKey, widths); });
}

// ---- Status bar ----

Gtk::Label& TFEdSite::Panel(int panel) {
  switch (panel) {
    case 0:
      return panel0_;
    case 1:
      return panel1_;
    default:
      return panel2_;
  }
}

void TFEdSite::SetStatus(int panel, const std::string& text) { Panel(panel).set_text(Cp1252ToUtf8(text)); }

std::string TFEdSite::StatusText(int panel) const {
  return Utf8ToCp1252(const_cast<TFEdSite*>(this)->Panel(panel).get_text().raw());
}

// ---- Keys and closing ----

// While a cell is being edited, its entry takes the keys first: Ctrl+C, Ctrl+V and Ctrl+X work
// on the text being typed rather than on the cells. Otherwise the menus' shortcuts come first,
// so Ctrl+Insert inserts a row (the menu's meaning) rather than copying.
bool TFEdSite::OnKeyPress(GdkEventKey* event) {
  Gtk::Widget* focus = get_focus();
  if (focus && dynamic_cast<Gtk::Entry*>(focus) && focus->is_ancestor(ts_))
    return gtk_window_propagate_key_event(gobj(), event) || gtk_window_activate_key(gobj(), event);
  // The grid's own clipboard keys: Shift+Insert pastes, Shift+Delete cuts. (Ctrl+Insert, which
  // copies in other grids, is the menu's "insert row" here.)
  const unsigned modifiers = event->state & gtk_accelerator_get_default_mod_mask();
  if (focus != &ts_.View()) return false;
  if (EditingKey(event, modifiers)) return true;
  if (modifiers != GDK_SHIFT_MASK) return false;
  if (event->keyval == GDK_KEY_Insert || event->keyval == GDK_KEY_KP_Insert) {
    Guarded([this] { PasteClick(); });
    return true;
  }
  if (event->keyval == GDK_KEY_Delete || event->keyval == GDK_KEY_KP_Delete) {
    Guarded([this] { CutClick(); });
    return true;
  }
  return false;
}

// The keys of a spreadsheet: F2 edits the cursor's cell, a typed character replaces its text,
// Alt+Up and Alt+Down move the cursor's row.
bool TFEdSite::EditingKey(GdkEventKey* event, unsigned modifiers) {
  const int row = ts_.SelectedRow();
  const int column = ts_.CursorColumn();
  if (row < 1 || column < 0 || ts_.RowMode()) return false;
  if (modifiers == GDK_MOD1_MASK && (event->keyval == GDK_KEY_Up || event->keyval == GDK_KEY_Down)) {
    Guarded([&] {
      const int moved = MoveEditorRow(history_, row, event->keyval == GDK_KEY_Up ? -1 : 1);
      if (moved == row) return;
      ListChanged();
      ts_.SelectRow(moved, column);
    });
    return true;
  }
  if (event->keyval == GDK_KEY_F2 && modifiers == 0) return ts_.StartEditing(row, column);
  const gunichar typed = gdk_keyval_to_unicode(event->keyval);
  if ((modifiers & ~GDK_SHIFT_MASK) != 0 || typed < 0x21 || g_unichar_iscntrl(typed)) return false;
  if (!ts_.StartEditing(row, column)) return false;
  if (auto* entry = dynamic_cast<Gtk::Entry*>(get_focus())) {
    entry->set_text(Glib::ustring(1, typed));
    entry->set_position(-1);
  }
  return true;
}

bool TFEdSite::OnEvent(GdkEvent* event) {
  if (event->type != GDK_DELETE) return false;
  QuitClick();
  return true;
}

void TFEdSite::QuitClick() {
  Guarded([&] {
    SaveBeforeClose(
        Settings.AutoSave,
        [this] { return hooks_.confirm ? hooks_.confirm(Dictionary().GetText(438), false) : EditorAnswer::No; },
        [this] { return SaveClick(); });
  });
  Close(ModalResult::OK);
}

}  // namespace orbeta
