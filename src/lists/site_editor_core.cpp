#include "lists/site_editor_core.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "language/dictionary.h"
#include "lists/grid_file.h"
#include "lists/list_state.h"
#include "lists/site_list.h"

namespace orbeta {
namespace {

using S = SiteRecord;
constexpr int kEditorTitle = 437;

}  // namespace

// ---- Sort ----

SortDirection EditorSort::TitleClicked(int column) {
  const bool reverse = column == lastColumn_ && SiteList.Direction() == SortDirection::Ascending;
  const SortDirection direction = reverse ? SortDirection::Descending : SortDirection::Ascending;
  lastColumn_ = column;
  SiteList.SetDirection(direction);
  SortRowsOn(SiteList, column, direction);
  return direction;
}

void SortRowsOn(GridTable& table, int column, SortDirection direction) {
  const int count = table.RowCount() - 1;
  if (count < 2 || column < 0 || column >= table.ColCount()) return;
  // One key per row and column compared, made once: the keys collate, which is slow.
  const int keyColumns = table.ColCount() - column;
  std::vector<std::vector<std::u32string>> keys(static_cast<std::size_t>(count));
  for (int row = 1; row <= count; ++row) {
    auto& rowKeys = keys[static_cast<std::size_t>(row - 1)];
    for (int col = column; col < table.ColCount(); ++col) rowKeys.push_back(ListSortKey(table.Cell(col, row)));
  }
  std::vector<int> order(static_cast<std::size_t>(count));
  std::iota(order.begin(), order.end(), 0);
  const bool descending = direction == SortDirection::Descending;
  std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
    const auto& first = keys[static_cast<std::size_t>(x)];
    const auto& second = keys[static_cast<std::size_t>(y)];
    for (int k = 0; k < keyColumns; ++k) {
      const int cmp = first[static_cast<std::size_t>(k)].compare(second[static_cast<std::size_t>(k)]);
      if (cmp != 0) return descending ? cmp > 0 : cmp < 0;
    }
    return false;
  });
  table.PermuteRows(1, order);
}

// ---- Cells and rows ----

std::string FlippedOffered(std::string_view cell) { return cell == " " ? ">" : " "; }

void SetSiteIconNumber(GridTable& table, int row, int number) {
  table.SetCell(S::IconNumber, row, std::to_string(number));
  constexpr int kFirstSiteIcon = 5;
  if (number >= kFirstSiteIcon)
    table.SetPicture(S::Icon, row, GridPicture{number, HAlign::Center, VAlign::Center});
  else
    table.ClearPicture(S::Icon, row);
}

int InsertEditorRow(GridTable& table, int currentRow) {
  const int row = currentRow >= 1 && currentRow < table.RowCount() ? currentRow : 1;
  table.InsertRow(std::min(row, table.RowCount()));
  return std::min(row, table.RowCount() - 1);
}

bool DeleteEditorRows(GridTable& table, int top, int bottom) {
  top = std::max(top, 1);
  bottom = std::min(bottom, table.RowCount() - 1);
  if (top > bottom) return false;
  for (int row = bottom; row >= top; --row) table.DeleteRow(row);
  return true;
}

// ---- Files ----

bool SiteFileUntitled() { return CurrentSiteFile == Dictionary().GetText(S::UntitledName) + ".edn"; }

std::string FileNamePart(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string SiteEditorCaption() { return Dictionary().GetText(kEditorTitle) + " [" + CurrentSiteFile + "]"; }

SaveAsKind SaveAsKindOf(std::string_view path) {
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
  SortSiteListForFilter();
  return FormatGridFile(SiteList) != before_;
}

ListRebuild EditorSession::RebuildAfter(bool rowsChanged) {
  if (KeywordsChanged) return ListRebuild::CategoryTabs;
  if (SitesChanged || rowsChanged) return ListRebuild::SitesGrid;
  return ListRebuild::None;
}

}  // namespace orbeta
