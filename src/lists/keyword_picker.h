// What the keyword editor does to the keyword list, without its window: the picker through which
// a site's keywords are chosen, and the editor of the list itself. The window calls these
// functions for each click and key; they change KeywordList and the list flags.
//
// One showing: Show, then any number of actions, then Accept or Cancel. `Changed` is set by
// every change of the list made in the window (choosing keywords is not a change of the list);
// Accept writes the list only when it is set, Cancel reads the list back from its file only
// then.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "lists/keyword_list.h"

namespace orbeta {

// Puts a new keyword row into KeywordList at `row` (1..RowCount): a fresh code, not chosen,
// no tab, the blank icon, with the pictures of its marks. Throws std::runtime_error when every
// code is taken.
void InsertNewKeywordRow(int row);

class KeywordPicker {
 public:
  // Asked for a keyword's icon: gives the chosen icon number, or the current one to keep it.
  using IconChooser = std::function<int(int current)>;

  void SetIconChooser(IconChooser chooser) { chooseIcon_ = std::move(chooser); }

  // Starts a showing with the keywords of `codes` chosen (read in steps of three, as
  // CodesToWords reads them) and every other keyword not chosen. Clears Changed and
  // KeywordNamesEdited, and keeps the list flags for Cancel.
  void Show(std::string_view codes);
  // The row of the first code found by Show, -1 when none was found.
  int FirstChosenRow() const { return firstChosenRow_; }

  // A double click on a data cell, or Space on one: column 0 chooses or drops the keyword,
  // column 1 flips its tab, column 2 asks for its icon; other columns do nothing. Gives whether
  // the row's look changed.
  bool ActivateCell(int column, int row);
  void ToggleChosen(int row);
  void ToggleTab(int row);
  // Gives whether another icon was chosen.
  bool ChooseIcon(int row);

  // The word of `row` is being edited: the text it had when the editing began, then each text
  // typed. The first typed text that differs marks the names edited, even when typed back
  // afterwards.
  void WordEditStarted(int row);
  void WordTyped(std::string_view text);
  // A cell edit validated, even with the text it had: the list counts as changed.
  void CellValidated() { changed_ = true; }
  // The grid's own keys inserted or deleted a row or pasted words: the list changed, and the
  // words that the sites' types texts show may differ.
  void GridRowsChanged();

  // Appends a new keyword row and gives its index.
  int AddRow();
  // Removes `row` when it is a data row, without asking; when no data row is left, one new
  // keyword row takes its place. A keyword gone changes the sites' types texts, so the names
  // count as edited. Gives the row to make current, or -1 when nothing was removed.
  int DeleteRow(int row);

  bool Changed() const { return changed_; }

  // OK: writes the list to CurrentKeyFile when it changed and then sets KeywordsChanged; gives
  // the chosen keywords. A failed write throws, and leaves Changed set for another try.
  KeywordSelection Accept();
  // Cancel or the window closed: when the list changed, reads it back from its file
  // (LoadKeywordList) and puts KeywordsChanged and SitesChanged back as they were before Show.
  // A read that fails throws after the flags are set; KeywordsChanged is then set, since the
  // list read differs from what the tabs show.
  void Cancel();

 private:
  IconChooser chooseIcon_;
  bool changed_ = false;
  int firstChosenRow_ = -1;
  int editedRow_ = -1;
  std::string wordAtEditStart_;
  bool keywordsChangedBefore_ = false;
  bool sitesChangedBefore_ = false;
};

}  // namespace orbeta
