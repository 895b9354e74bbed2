// What the site list editor decides without its window: its sort, the cell actions, rows,
// the names it saves under, the questions before closing, opening or starting a new list,
// and what the main window must rebuild afterwards.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lists/cell_clipboard.h"
#include "lists/edit_history.h"
#include "lists/grid_table.h"

namespace orbeta {

// ---- Sort ----

// A click on a column title: the same column again reverses the direction, another column
// sorts ascending. The direction is the site list's own, which the sort before a save uses.
class EditorSort {
 public:
  // Sorts the site list's data rows on `column` through the history (one action) and gives
  // the direction used.
  SortDirection TitleClicked(EditHistory& history, int column);
  // Where the row that stood at `row` before the last sort stands now.
  int RowAfterSort(int row) const;
  int Column() const { return lastColumn_; }

 private:
  int lastColumn_ = -1;
  std::vector<int> lastOrder_;
};

// Sorts the data rows on `column` in `direction`; rows with equal cells are ordered by the
// following columns, in the same direction, then keep their order. Whole rows move.
void SortRowsOn(GridTable& table, int column, SortDirection direction);
// The order of that sort, for PermuteRows from row 1.
std::vector<int> SortOrderOn(const GridTable& table, int column, SortDirection direction);

// The save sorts the list on its names: done first through the history, so that the rows it
// moves can be moved back (the save's own sort then moves nothing).
void SortForSave(EditHistory& history);

// ---- Cells and rows ----

// The offered cell after a flip: " " becomes ">", anything else " ".
std::string FlippedOffered(std::string_view cell);

// Gives a site row the icon number `number`: its text in the number column, and the icon
// centred in the icon column for the numbers that have one (SiteIcon), none otherwise.
void SetSiteIconNumber(EditHistory& history, int row, int number);

// Inserts an empty row at `currentRow`, which moves down; at row 1 when there is no current
// data row. Gives the row inserted.
int InsertEditorRow(EditHistory& history, int currentRow);
// Removes the data rows `top` to `bottom` (cut to the data rows); false when none was.
bool DeleteEditorRows(EditHistory& history, int top, int bottom);

// Moves the data row `row` one place up (-1) or down (+1), through the history; gives the row
// it stands at afterwards (the same row when it cannot move).
int MoveEditorRow(EditHistory& history, int row, int step);

// Empties the cells of `range` that the administrator may write (those a paste writes).
void ClearEditorCells(EditHistory& history, const CellRange& range);

// The editor's paste at (col, row): the TAB-separated parts of each line land on the shown
// columns from `col` on, one line per row from `row` on; parts that land on a column the editor
// keeps to itself (the icon, the types) are left out, and so are those past the last shown
// column: the hidden codes and icon numbers are never written. Lines past the last row add
// rows. One action; false, with nothing changed, when the rows would pass GridTable's limit.
bool PasteEditorCells(EditHistory& history, int col, int row, std::string_view text);

// What a typed cell text is worth in its column.
enum class CellTextFault { None, LineBreak, TooLong };
// Line breaks cannot stand in the name, domain and home page (one-line fields of the filter and
// the sites grid); any text past 255 characters is too long to show or print whole.
CellTextFault SiteCellFault(int column, std::string_view text);
inline constexpr std::size_t kLongCellText = 255;

// ---- Files ----

// The list still carries the untitled name of a new list: Save must ask for a name.
bool SiteFileUntitled();
// The file name part of a path.
std::string FileNamePart(std::string_view path);
// The editor's caption: dictionary text 437, " [", CurrentSiteFile, "]" (Windows-1252).
std::string SiteEditorCaption();

// The status bar's count of sites: dictionary text 966 with `count` for its "%d".
std::string RowCountText(int count);

// What a Save As writes, by the name's ending (case counts).
enum class SaveAsKind { Html, Text, Lists };
SaveAsKind SaveAsKindOf(std::string_view path);

// ---- Questions ----

enum class EditorAnswer { Yes, No, Cancel };

// Closing with unsaved edits: with AutoSave it saves at once, otherwise it asks (Yes/No) and
// saves on Yes. A save that fails or is abandoned leaves SiteListModified set, so the edits
// are offered again; No clears it and the edits stay in memory. The window closes in every case.
void SaveBeforeClose(bool autoSave, const std::function<EditorAnswer()>& askYesNo, const std::function<bool()>& save);

// Before Open or New replaces the list: with unsaved edits it asks (Yes/No/Cancel); Yes saves
// first. True when the replacement may go on: no edits, No, or Yes and a save that succeeded.
bool MayReplaceList(const std::function<EditorAnswer()>& askYesNoCancel, const std::function<bool()>& save);

// ---- Session ----

// What the main window rebuilds after the editor.
enum class ListRebuild { None, CategoryTabs, SitesGrid };

// One showing of the editor. It remembers the site list as it was when shown, so that the
// main window learns of any change of rows (order, count, texts), saved or not: the sites
// grid follows table rows and must be refilled whenever they moved.
class EditorSession {
 public:
  EditorSession();
  // The editor closes: the list goes back into the filter's order, then the rows are compared
  // with those the session began with. True when they differ.
  bool Finish();
  // What to rebuild: the tabs when the keywords changed, else the grid when the sites changed
  // or the rows differ.
  static ListRebuild RebuildAfter(bool rowsChanged);

 private:
  std::string before_;
};

}  // namespace orbeta
