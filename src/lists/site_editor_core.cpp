/*
 * Decides what the site list editor does apart from its window: sorting data rows, inserting,
 * deleting and moving rows, clearing and pasting cells, judging typed text, the caption and status
 * texts, and the answers to the save questions. Row 0 of a table is never sorted, deleted or moved
 * here, and data rows run from 1 to RowCount() - 1. Edits go through EditHistory, often grouped
 * under one EditHistory::Action so they undo together. EditorSession keeps the list's formatted
 * text from its start so Finish can compare against it.
 */
#include "lists/site_editor_core.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "language/dictionary.h"
#include "lists/grid_clipboard.h"
#include "lists/grid_file.h"
#include "lists/list_state.h"
#include "lists/site_list.h"

namespace orbeta {
namespace {

using S = SiteRecord;
constexpr int kEditorTitle = 437;

}  // namespace

// ---- Sort ----

SortDirection EditorSort::TitleClicked(EditHistory& history, int column) {
  // Reverses only for the column clicked last, and only while the list is ascending: three clicks
  // on one column give ascending, descending, ascending. The first click never matches, since
  // lastColumn_ starts at -1.
  const bool reverse = column == lastColumn_ && SiteList.Direction() == SortDirection::Ascending;
  const SortDirection direction = reverse ? SortDirection::Descending : SortDirection::Ascending;
  lastColumn_ = column;
  const EditHistory::Action action(history);
  SiteList.SetDirection(direction);
  // Kept for RowAfterSort: lastOrder_[i] is the 0-based data index of the row that now stands at
  // row i + 1.
  lastOrder_ = SortOrderOn(SiteList, column, direction);
  history.PermuteRows(1, lastOrder_);
  return direction;
}

// Finds the row's 0-based index in the last order and gives its new 1-based place: with lastOrder_
// {2, 0, 1}, row 1 now stands at row 2. Row 0, and any row before a sort, comes back unchanged.
int EditorSort::RowAfterSort(int row) const {
  for (std::size_t at = 0; at < lastOrder_.size(); ++at)
    if (lastOrder_[at] == row - 1) return static_cast<int>(at) + 1;
  return row;
}

std::vector<int> SortOrderOn(const GridTable& table, int column, SortDirection direction) {
  const int count = std::max(table.RowCount() - 1, 0);
  std::vector<int> order(static_cast<std::size_t>(count));
  std::iota(order.begin(), order.end(), 0);
  if (count < 2 || column < 0 || column >= table.ColCount()) return order;
  // One key per row and column compared, made once: the keys collate, which is slow.
  const int keyColumns = table.ColCount() - column;
  // keys[i] holds the keys of data row i + 1 for the sorted column and every column to its right,
  // which break ties.
  std::vector<std::vector<std::u32string>> keys(static_cast<std::size_t>(count));
  for (int row = 1; row <= count; ++row) {
    auto& rowKeys = keys[static_cast<std::size_t>(row - 1)];
    for (int col = column; col < table.ColCount(); ++col) rowKeys.push_back(ListSortKey(table.Cell(col, row)));
  }
  const bool descending = direction == SortDirection::Descending;
  // Descending flips the comparison instead of reversing the result, so rows with all keys equal
  // keep their order in both directions under stable_sort.
  std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
    const auto& first = keys[static_cast<std::size_t>(x)];
    const auto& second = keys[static_cast<std::size_t>(y)];
    for (int k = 0; k < keyColumns; ++k) {
      const int cmp = first[static_cast<std::size_t>(k)].compare(second[static_cast<std::size_t>(k)]);
      if (cmp != 0) return descending ? cmp > 0 : cmp < 0;
    }
    return false;
  });
  return order;
}

// Under 3 rows there is at most one data row; this sorts the table directly, outside any history.
void SortRowsOn(GridTable& table, int column, SortDirection direction) {
  if (table.RowCount() < 3) return;
  table.PermuteRows(1, SortOrderOn(table, column, direction));
}

void SortForSave(EditHistory& history) {
  if (SiteList.RowCount() < 3) return;
  history.PermuteRows(1, SiteListOrder(S::Name));
}

// ---- Cells and rows ----

std::string FlippedOffered(std::string_view cell) { return cell == " " ? ">" : " "; }

// One action sets both cells: 3 writes "3" and removes the picture, 7 writes "7" and centres
// picture 7.
void SetSiteIconNumber(EditHistory& history, int row, int number) {
  const EditHistory::Action action(history);
  history.SetCell(S::IconNumber, row, std::to_string(number));
  constexpr int kFirstSiteIcon = 5;
  if (number >= kFirstSiteIcon)
    history.SetPicture(S::Icon, row, GridPicture{number, HAlign::Center, VAlign::Center});
  else
    history.SetPicture(S::Icon, row, std::nullopt);
}

int InsertEditorRow(EditHistory& history, int currentRow) {
  const GridTable& table = history.Table();
  // A current row outside the data rows falls back to row 1; with only the title row, the new row
  // becomes the first data row.
  const int row = currentRow >= 1 && currentRow < table.RowCount() ? currentRow : 1;
  history.InsertRow(std::min(row, table.RowCount()));
  return std::min(row, table.RowCount() - 1);
}

bool DeleteEditorRows(EditHistory& history, int top, int bottom) {
  // Clamped to the data rows, so the title row is never removed and a range past the end stops at
  // the last row.
  top = std::max(top, 1);
  bottom = std::min(bottom, history.Table().RowCount() - 1);
  if (top > bottom) return false;
  const EditHistory::Action action(history);
  // Bottom-up, so each removal leaves the rows still to delete in place: rows 2 to 4 go as 4, 3,
  // 2.
  for (int row = bottom; row >= top; --row) history.DeleteRow(row);
  return true;
}

int MoveEditorRow(EditHistory& history, int row, int step) {
  const int target = row + step;
  const int rows = history.Table().RowCount();
  if (row < 1 || row >= rows || target < 1 || target >= rows || (step != 1 && step != -1)) return row;
  // Swaps the two neighbours: row 3 with step -1 becomes PermuteRows(2, {1, 0}), so rows 2 and 3
  // trade places.
  history.PermuteRows(std::min(row, target), {1, 0});
  return target;
}

namespace {

// The columns a paste's parts land on: every one the grid shows.
bool ShownColumn(const GridTable& table, int col) { return !table.ColumnHidden(col) && table.ColWidth(col) > 0; }

// The shown columns whose text the editor makes itself rather than the administrator.
bool KeptColumn(int col) { return col == S::Icon || col == S::Types; }

}  // namespace

void ClearEditorCells(EditHistory& history, const CellRange& range) {
  const GridTable& table = history.Table();
  const EditHistory::Action action(history);
  // The range is clamped to the table; hidden, zero-width and kept columns are skipped, so only
  // the cells a paste writes are emptied.
  for (int row = std::max(range.top, 0); row <= std::min(range.bottom, table.RowCount() - 1); ++row) {
    for (int col = std::max(range.left, 0); col <= std::min(range.right, table.ColCount() - 1); ++col)
      if (ShownColumn(table, col) && !KeptColumn(col)) history.SetCell(col, row, "");
  }
}

bool PasteEditorCells(EditHistory& history, int col, int row, std::string_view text) {
  const GridTable& table = history.Table();
  if (col < 0 || row < 0) return false;
  std::vector<int> targets;  // the table column of each part, -1 for a part left out
  // A kept column still takes a place, with -1, so the next part goes on to the next shown column:
  // for shown columns A, Icon, B the parts map to A, dropped, B.
  for (int c = col; c < table.ColCount(); ++c)
    if (ShownColumn(table, c)) targets.push_back(KeptColumn(c) ? -1 : c);
  const ClipboardCells lines = SplitClipboardText(text);
  // Checked before the action opens, so an overflow changes nothing; long long keeps the sum out
  // of int overflow. Pasting 3 lines at row 5 counts 8 rows against the limit.
  if (row + static_cast<long long>(lines.size()) > GridTable::kMaxRows) return false;
  const EditHistory::Action action(history);
  for (std::size_t line = 0; line < lines.size(); ++line) {
    const int target = row + static_cast<int>(line);
    if (target >= table.RowCount()) history.InsertRow(table.RowCount());
    // Parts past the last shown column are dropped; a short line leaves the cells after its last
    // part as they were.
    for (std::size_t part = 0; part < lines[line].size() && part < targets.size(); ++part)
      if (targets[part] >= 0) history.SetCell(targets[part], target, lines[line][part]);
  }
  return true;
}

CellTextFault SiteCellFault(int column, std::string_view text) {
  const bool oneLine = column == S::Name || column == S::Domain || column == S::HomePage;
  if (oneLine && text.find_first_of("\r\n") != std::string_view::npos) return CellTextFault::LineBreak;
  // Counted in bytes: exactly 255 passes, 256 is TooLong. The line-break test runs first, so a
  // long name with a break reports LineBreak.
  if (text.size() > kLongCellText) return CellTextFault::TooLong;
  return CellTextFault::None;
}

// ---- Files ----

bool SiteFileUntitled() { return CurrentSiteFile == Dictionary().GetText(S::UntitledName) + ".edn"; }

std::string FileNamePart(std::string_view path) {
  // Only '/' separates: "lists/a.edn" gives "a.edn", a path without a slash comes back whole, and
  // one ending in '/' gives an empty name.
  const std::size_t slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string SiteEditorCaption() { return Dictionary().GetText(kEditorTitle) + " [" + CurrentSiteFile + "]"; }

std::string RowCountText(int count) {
  constexpr int kSiteCount = 966;
  std::string text = Dictionary().GetText(kSiteCount);
  const std::string number = std::to_string(std::max(count, 0));
  // Only the first "%d" is replaced, and a negative count shows as 0; a text without "%d" gets the
  // number in front, as "12 " plus the text.
  if (const auto at = text.find("%d"); at != std::string::npos) return text.replace(at, 2, number);
  return number + " " + text;
}

SaveAsKind SaveAsKindOf(std::string_view path) {
  // The endings are case-sensitive: "a.HTML" is saved as a list.
  if (path.ends_with(".html") || path.ends_with(".htm")) return SaveAsKind::Html;
  if (path.ends_with(".txt")) return SaveAsKind::Text;
  return SaveAsKind::Lists;
}

// ---- Questions ----

void SaveBeforeClose(bool autoSave, const std::function<EditorAnswer()>& askYesNo, const std::function<bool()>& save) {
  if (!SiteListModified) return;
  if (autoSave || askYesNo() == EditorAnswer::Yes) {
    save();
    return;
  }
  // No clears the flag so nothing asks again, while the edits stay in memory.
  SiteListModified = false;
}

bool MayReplaceList(const std::function<EditorAnswer()>& askYesNoCancel, const std::function<bool()>& save) {
  if (!SiteListModified) return true;
  switch (askYesNoCancel()) {
    case EditorAnswer::Yes:
      return save();
    case EditorAnswer::No:
      return true;
    case EditorAnswer::Cancel:
      return false;
  }
  return false;
}

// ---- Session ----

EditorSession::EditorSession() : before_(FormatGridFile(SiteList)) {}

bool EditorSession::Finish() {
  // The filter's order is restored before comparing, so a sort in the editor that this puts back
  // does not count as a change.
  SortSiteListForFilter();
  return FormatGridFile(SiteList) != before_;
}

ListRebuild EditorSession::RebuildAfter(bool rowsChanged) {
  if (KeywordsChanged) return ListRebuild::CategoryTabs;
  if (SitesChanged || rowsChanged) return ListRebuild::SitesGrid;
  return ListRebuild::None;
}

}  // namespace orbeta
