/*
 * Carries out the keyword editor's actions on the shared KeywordList grid, where row 0 holds the
 * titles and rows 1 onward the keywords. Show marks the chosen codes and saves the list flags. The
 * toggles, icon choice, word edits and row additions or deletions then change cells and pictures
 * and set changed_. Accept writes the grid to the key file only when changed_ is set. Cancel
 * reloads the grid and puts back the flags that Show saved.
 */
#include "lists/keyword_picker.h"

#include <algorithm>

#include "lists/grid_file.h"
#include "lists/list_loading.h"
#include "lists/list_state.h"
#include "platform/paths.h"

namespace orbeta {
namespace {

using K = KeywordRecord;

// Show reads the code string in steps of this many characters, one keyword code per step.
constexpr int kCodeLength = 3;
// Icon numbers below this one have no picture of their own: 4 is the blank icon.
constexpr int kFirstPictureIcon = 5;
constexpr int kBlankIcon = 4;

constexpr GridPicture Centred(int image) { return GridPicture{image, HAlign::Center, VAlign::Center}; }

// Row 0 is the title row, so data rows run from 1 to RowCount()-1; each action checks this before
// touching a row.
bool IsDataRow(int row) { return row >= 1 && row < KeywordList.RowCount(); }

// The Selected cell keeps the choice as "1" or "0", and the mark picture is set or cleared to
// match it.
void SetChosen(int row, bool chosen) {
  KeywordList.SetCell(K::Selected, row, chosen ? "1" : "0");
  if (chosen) {
    KeywordList.SetPicture(K::SelectMark, row, Centred(kSelectedImage));
  } else {
    KeywordList.ClearPicture(K::SelectMark, row);
  }
}

}  // namespace

// The code is taken before the row is inserted, so if NewKeywordCode throws, the grid is left as
// it was.
void InsertNewKeywordRow(int row) {
  const std::string code = NewKeywordCode();
  KeywordList.InsertRow(row);
  KeywordList.SetCell(K::Code, row, code);
  KeywordList.SetCell(K::Selected, row, "0");
  KeywordList.SetCell(K::Hidden, row, "1");
  KeywordList.SetCell(K::IconNumber, row, std::to_string(kBlankIcon));
  KeywordList.SetPicture(K::TabMark, row, Centred(kHiddenTabImage));
  KeywordList.SetPicture(K::Icon, row, Centred(kBlankIcon));
}

void KeywordPicker::Show(std::string_view codes) {
  keywordsChangedBefore_ = KeywordsChanged;
  sitesChangedBefore_ = SitesChanged;
  for (int row = 1; row < KeywordList.RowCount(); ++row) SetChosen(row, false);
  firstChosenRow_ = -1;
  // With 7 characters, start 0 and 3 read full codes and start 6 stops, since 7 < 7 fails: a lone
  // trailing character is ignored, while a two-character tail is looked up as it stands.
  for (std::size_t start = 0; start + 1 < codes.size(); start += kCodeLength) {
    const int row = FindKeywordCode(codes.substr(start, kCodeLength));
    // Codes not found in the list are skipped without notice.
    if (row < 0) continue;
    SetChosen(row, true);
    if (firstChosenRow_ < 0) firstChosenRow_ = row;
  }
  // Clearing and setting the choices above does not count as a change of the list.
  changed_ = false;
  editedRow_ = -1;
  KeywordNamesEdited = false;
}

bool KeywordPicker::ActivateCell(int column, int row) {
  if (!IsDataRow(row)) return false;
  switch (column) {
    case K::SelectMark:
      ToggleChosen(row);
      return true;
    case K::TabMark:
      ToggleTab(row);
      return true;
    case K::Icon:
      return ChooseIcon(row);
    default:
      return false;
  }
}

void KeywordPicker::ToggleChosen(int row) {
  // Any Selected value other than 1 counts as not chosen. changed_ is left alone, since choosing
  // is not a change of the list.
  if (IsDataRow(row)) SetChosen(row, CellNumber(KeywordList.Cell(K::Selected, row)) != 1);
}

void KeywordPicker::ToggleTab(int row) {
  if (!IsDataRow(row)) return;
  // A Hidden value of 1 means the tab is hidden, so flipping writes "0" and the shown-tab picture.
  const bool show = CellNumber(KeywordList.Cell(K::Hidden, row)) == 1;
  KeywordList.SetCell(K::Hidden, row, show ? "0" : "1");
  KeywordList.SetPicture(K::TabMark, row, Centred(show ? kShownTabImage : kHiddenTabImage));
  changed_ = true;
}

bool KeywordPicker::ChooseIcon(int row) {
  if (!IsDataRow(row) || !chooseIcon_) return false;
  const int current = CellNumber(KeywordList.Cell(K::IconNumber, row));
  const int chosen = chooseIcon_(current);
  // The chooser gives back the current number to mean keep it, so nothing changes.
  if (chosen == current) return false;
  KeywordList.SetCell(K::IconNumber, row, std::to_string(chosen));
  // The number is stored even when it is below kFirstPictureIcon; only the picture is cleared
  // then.
  if (chosen >= kFirstPictureIcon) {
    KeywordList.SetPicture(K::Icon, row, Centred(chosen));
  } else {
    KeywordList.ClearPicture(K::Icon, row);
  }
  changed_ = true;
  return true;
}

void KeywordPicker::WordEditStarted(int row) {
  editedRow_ = IsDataRow(row) ? row : -1;
  // For a non-data row the start text is empty and editedRow_ is -1, so WordTyped ignores all
  // input.
  wordAtEditStart_ = editedRow_ >= 0 ? std::string(KeywordList.Cell(K::Word, row)) : std::string();
}

void KeywordPicker::WordTyped(std::string_view text) {
  // Only a text that differs from the start sets the flags. Typing the original back later does
  // not clear them.
  if (editedRow_ < 0 || text == wordAtEditStart_) return;
  KeywordNamesEdited = true;
  changed_ = true;
}

void KeywordPicker::GridRowsChanged() {
  KeywordNamesEdited = true;
  changed_ = true;
}

int KeywordPicker::AddRow() {
  // RowCount is the index just past the last row, so the new row is appended at the end.
  const int row = KeywordList.RowCount();
  InsertNewKeywordRow(row);
  changed_ = true;
  return row;
}

int KeywordPicker::DeleteRow(int row) {
  if (!IsDataRow(row)) return -1;
  KeywordList.DeleteRow(row);
  changed_ = true;
  KeywordNamesEdited = true;
  // Deleting the only data row leaves just the title row, so a fresh keyword row is put at row 1.
  if (KeywordList.RowCount() < 2) {
    InsertNewKeywordRow(1);
    return 1;
  }
  // The same index stays current, or the new last row does; e.g. deleting row 5 of rows 1..5
  // leaves RowCount 5 and gives 4.
  return std::min(row, KeywordList.RowCount() - 1);
}

KeywordSelection KeywordPicker::Accept() {
  if (changed_) {
    // If the write throws, KeywordsChanged is not set and changed_ stays true.
    WriteGridFile(KeywordList, ResolveFileName(CurrentKeyFile));
    KeywordsChanged = true;
  }
  return SelectedKeywords();
}

void KeywordPicker::Cancel() {
  if (!changed_) return;
  // changed_ is cleared before reloading, so a second Cancel after a failed load does nothing.
  changed_ = false;
  try {
    LoadKeywordList();
  } catch (...) {
    // The grid may now differ from what the tabs show, so KeywordsChanged is forced on before
    // rethrowing.
    KeywordsChanged = true;
    SitesChanged = sitesChangedBefore_;
    throw;
  }
  KeywordsChanged = keywordsChangedBefore_;
  SitesChanged = sitesChangedBefore_;
}

}  // namespace orbeta
