/*
 * Tests the site editor's logic without a window: title-click sorting, the offered flag and icon
 * number, inserting, deleting and moving rows, paste and clear, typed-cell faults, save-as kinds
 * and the caption, the save-or-ask rules for closing and replacing, and what an EditorSession
 * reports. Edits go through an EditHistory bound to the global SiteList, and its Undo shows which
 * actions can be taken back and in what order. The tests that save call SaveSiteList and read the
 * written file back with ReadGridFile.
 */
#include "lists/site_editor_core.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "lists/grid_file.h"
#include "lists/lists_fixture.h"

namespace orbeta {
namespace {

using S = SiteRecord;
using test::ReadFile;

class SiteEditorCoreTest : public test::ListsTest {};

// Collects one column over the data rows, skipping title row 0, so the expected vectors list only
// sites.
std::vector<std::string> Column(int col) {
  std::vector<std::string> texts;
  for (int row = 1; row < SiteList.RowCount(); ++row) texts.emplace_back(SiteList.Cell(col, row));
  return texts;
}

TEST_F(SiteEditorCoreTest, TitleClicksSortWithTiesOnTheFollowingColumns) {
  AddSite("Zoo", "b.example", "http://b.example/");
  AddSite("Art", "c.example", "http://c.example/", "", false);
  AddSite("Zoo", "a.example", "http://a.example/");
  EditHistory history(SiteList);
  EditorSort sort;
  // Art comes first. The two Zoo rows tie on the name and are ordered by the following columns,
  // which puts a.example before b.example.
  EXPECT_EQ(sort.TitleClicked(history, S::Name), SortDirection::Ascending);
  EXPECT_EQ(Column(S::Domain), (std::vector<std::string>{"c.example", "a.example", "b.example"}));
  // Descending reverses the tie as well: b.example before a.example.
  EXPECT_EQ(sort.TitleClicked(history, S::Name), SortDirection::Descending);
  EXPECT_EQ(Column(S::Domain), (std::vector<std::string>{"b.example", "a.example", "c.example"}));
  // After this ascending Domain sort the order is a, b, c, which puts the b.example record at row
  // 2.
  EXPECT_EQ(sort.TitleClicked(history, S::Domain), SortDirection::Ascending);
  EXPECT_EQ(Column(S::Domain), (std::vector<std::string>{"a.example", "b.example", "c.example"}));
  // The cursor's record is found where the sort put it: "b.example" was row 1.
  EXPECT_EQ(sort.RowAfterSort(1), 2);

  // The direction chosen last is the one of the sort before a save.
  sort.TitleClicked(history, S::Domain);
  CurrentSiteFile = "list.edn";
  SaveSiteList();
  // Rows 1 and 3 of the written file show the save sorting by name in the descending direction of
  // the last click: Zoo first, Art last.
  GridTable written;
  ReadGridFile(written, "list.edn");
  EXPECT_EQ(written.Cell(S::Name, 1), "Zoo");
  EXPECT_EQ(written.Cell(S::Name, 3), "Art");
}

TEST_F(SiteEditorCoreTest, CellActions) {
  // Only " " flips to ">"; anything else, empty or unknown text included, becomes " ".
  for (const auto& [before, after] :
       std::vector<std::pair<std::string, std::string>>{{" ", ">"}, {">", " "}, {"", " "}, {"x", " "}})
    EXPECT_EQ(FlippedOffered(before), after) << "[" << before << "]";

  const int row = AddSite("Zoo", "zoo", "http://zoo/");
  EditHistory history(SiteList);
  // Writes the number as text and sets a centred picture for it.
  SetSiteIconNumber(history, row, 7);
  EXPECT_EQ(SiteList.Cell(S::IconNumber, row), "7");
  EXPECT_EQ(SiteList.Picture(S::Icon, row), (GridPicture{7, HAlign::Center, VAlign::Center}));
  // Icon number 4 keeps its text but clears the picture.
  SetSiteIconNumber(history, row, 4);
  EXPECT_EQ(SiteList.Cell(S::IconNumber, row), "4");
  EXPECT_EQ(SiteList.Picture(S::Icon, row), std::nullopt);
}

TEST_F(SiteEditorCoreTest, RowsWithOrWithoutACurrentRow) {
  SiteList.SetCell(S::Name, 0, "Name");
  EditHistory history(SiteList);
  // With only the title row there is nothing to delete, so the call returns false.
  EXPECT_FALSE(DeleteEditorRows(history, 1, 1));  // no data row
  // Current row -1 inserts at row 1; with row 2 current, the new empty row goes in at row 2 and
  // pushes B and C down.
  EXPECT_EQ(InsertEditorRow(history, -1), 1);
  EXPECT_EQ(SiteList.RowCount(), 2);
  AddSite("B", "b", "b");
  AddSite("C", "c", "c");
  EXPECT_EQ(InsertEditorRow(history, 2), 2);
  EXPECT_EQ(Column(S::Name), (std::vector<std::string>{"", "", "B", "C"}));
  // The range starts at 0, but only the data rows up to row 2 are removed.
  EXPECT_TRUE(DeleteEditorRows(history, 0, 2));  // the title row stays
  EXPECT_EQ(Column(S::Name), (std::vector<std::string>{"B", "C"}));
  EXPECT_EQ(SiteList.Cell(S::Name, 0), "Name");
  // A range of -1 means no current row and deletes nothing.
  EXPECT_FALSE(DeleteEditorRows(history, -1, -1));

  // Alt+Up and Alt+Down: a row swaps with its neighbour, never with the title row or past the end.
  history.Adopt();
  // Each call returns the moved row's new position. Row 1 cannot rise above the title row and the
  // last row cannot go down, so those calls return their own row. A single Undo restores B, C, so
  // neither refused move left an action to undo.
  EXPECT_EQ(MoveEditorRow(history, 2, -1), 1);
  EXPECT_EQ(Column(S::Name), (std::vector<std::string>{"C", "B"}));
  EXPECT_EQ(MoveEditorRow(history, 1, -1), 1);
  EXPECT_EQ(MoveEditorRow(history, 2, 1), 2);
  EXPECT_TRUE(history.Undo());
  EXPECT_EQ(Column(S::Name), (std::vector<std::string>{"B", "C"}));
}

// A paste of many parts writes the shown columns the administrator types into, never the
// hidden codes and icon number nor the types; lines past the end add rows. Undo brings the list
// back whole, pictures included.
TEST_F(SiteEditorCoreTest, PasteSkipsTheColumnsTheEditorKeepsAndUndoes) {
  // The row holds hidden codes, an icon number, a type and a picture, which both the paste and the
  // clear must leave alone.
  const int row = AddSite("Zoo", "zoo", "http://zoo/", "TWN", true, "7");
  SiteList.SetCell(S::Types, row, "Town");
  SiteList.SetPicture(S::Icon, row, GridPicture{7, HAlign::Center, VAlign::Center});
  const std::string before = FormatGridFile(SiteList);
  EditHistory history(SiteList);
  // Tab-separated parts fill the columns from Name onward. The parts that fall on Types, Codes and
  // IconNumber ("Words", "XXX", "99") are dropped, and the text after the CRLF becomes a new row.
  ASSERT_TRUE(PasteEditorCells(history, S::Name, row, "Park\t \tWords\tpark\thttp://park/\tnote\tXXX\t99\r\nNew"));
  // Eight parts do not widen the list.
  EXPECT_EQ(SiteList.ColCount(), S::ColumnCount);
  const std::vector<std::pair<int, std::string>> expected = {
      {S::Name, "Park"}, {S::Offered, " "}, {S::Types, "Town"},  {S::Domain, "park"}, {S::HomePage, "http://park/"},
      {S::Note, "note"}, {S::Codes, "TWN"}, {S::IconNumber, "7"}};
  for (const auto& [col, text] : expected) EXPECT_EQ(SiteList.Cell(col, row), text) << col;
  ASSERT_EQ(SiteList.RowCount(), row + 2);
  EXPECT_EQ(SiteList.Cell(S::Name, row + 1), "New");

  // The clear spans every column of the row but, like the paste, skips Codes, Types and the
  // picture.
  ClearEditorCells(history, CellRange{0, row, S::ColumnCount - 1, row});
  EXPECT_EQ(SiteList.Cell(S::Name, row), "");
  EXPECT_EQ(SiteList.Cell(S::Codes, row), "TWN");
  EXPECT_EQ(SiteList.Cell(S::Types, row), "Town");
  EXPECT_TRUE(SiteList.Picture(S::Icon, row).has_value());

  // Two undos, the clear and then the paste, give back the exact file text, including the picture
  // and without the added row.
  ASSERT_TRUE(history.Undo());
  ASSERT_TRUE(history.Undo());
  EXPECT_EQ(FormatGridFile(SiteList), before);
}

// The save's sort on the names is an action of its own: the edits before it undo into the
// rows they were made in.
TEST_F(SiteEditorCoreTest, EditsBeforeASaveUndoIntoTheirRows) {
  AddSite("Zoo", "zoo", "http://zoo/");
  AddSite("Art", "art", "http://art/");
  CurrentSiteFile = "list.edn";
  EditHistory history(SiteList);
  // Recorded as an undoable action on row 1, which is Zoo's row at this point.
  history.SetCell(S::Note, 1, "zoo note");
  // Records the name sort as a separate action before SaveSiteList writes.
  SortForSave(history);
  SaveSiteList();
  history.Adopt();
  ASSERT_EQ(Column(S::Name), (std::vector<std::string>{"Art", "Zoo"}));
  ASSERT_TRUE(history.Undo());  // the sort
  ASSERT_TRUE(history.Undo());  // the note
  EXPECT_EQ(Column(S::Name), (std::vector<std::string>{"Zoo", "Art"}));
  // With the names back in their first order and no note left, both actions were undone in reverse
  // order.
  EXPECT_EQ(Column(S::Note), (std::vector<std::string>{"", ""}));
}

TEST_F(SiteEditorCoreTest, TypedCellFaults) {
  // One character over kLongCellText is too long in any column, and exactly kLongCellText passes.
  // A lone \n or \r counts as a line break in Name, Domain and HomePage, but Note accepts line
  // breaks.
  const std::string longText(kLongCellText + 1, 'x');
  const std::vector<std::tuple<int, std::string, CellTextFault>> cases = {
      {S::Name, "Zoo", CellTextFault::None},
      {S::Name, "Zoo\nPark", CellTextFault::LineBreak},
      {S::Domain, "zoo\r", CellTextFault::LineBreak},
      {S::HomePage, "http://zoo/\r\n", CellTextFault::LineBreak},
      {S::Note, "first line\nsecond line", CellTextFault::None},
      {S::Note, longText, CellTextFault::TooLong},
      {S::Name, longText, CellTextFault::TooLong},
      {S::Name, longText.substr(1), CellTextFault::None},
  };
  for (const auto& [column, text, fault] : cases)
    EXPECT_EQ(SiteCellFault(column, text), fault) << column << " " << text;
}

TEST_F(SiteEditorCoreTest, NamesOfSavedFiles) {
  // The matching is case-sensitive and uses only the last extension: ".html" and ".htm" give Html,
  // ".txt" gives Text, and anything else, "x.TXT" and "x.html.edn" included, is a Lists save.
  const std::vector<std::pair<std::string, SaveAsKind>> kinds = {
      {"x.html", SaveAsKind::Html}, {"x.htm", SaveAsKind::Html},  {"x.txt", SaveAsKind::Text},
      {"x.TXT", SaveAsKind::Lists}, {"x.edn", SaveAsKind::Lists}, {"x.html.edn", SaveAsKind::Lists},
  };
  for (const auto& [path, kind] : kinds) EXPECT_EQ(SaveAsKindOf(path), kind) << path;

  EXPECT_EQ(FileNamePart("/data/lists/museum.edn"), "museum.edn");
  // NewSiteList leaves the untitled name; any other path makes the list titled.
  NewSiteList();
  EXPECT_TRUE(SiteFileUntitled());
  CurrentSiteFile = "/data/museum.edn";
  EXPECT_FALSE(SiteFileUntitled());
  Dictionary().AddEntry(437, {"Site list editor"});
  // The caption is dictionary entry 437 followed by the full file path in brackets.
  EXPECT_EQ(SiteEditorCaption(), "Site list editor [/data/museum.edn]");
}

TEST_F(SiteEditorCoreTest, ClosingSavesOrAsksAndKeepsFailedEditsOffered) {
  struct Case {
    bool modified, autoSave;
    EditorAnswer answer;
    bool saveSucceeds;
    bool asked, saved, modifiedAfter;
  };
  using A = EditorAnswer;
  // Fields, in order: modified, autoSave, answer, saveSucceeds, then the expected asked, saved and
  // modifiedAfter. An unmodified list is neither asked about nor saved, and auto save saves
  // without asking. Otherwise the question comes: Yes saves, and No clears the modified flag
  // without saving. A failed save leaves the list modified, so its edits are still offered.
  const std::vector<Case> cases = {
      {false, false, A::Yes, true, false, false, false}, {false, true, A::Yes, true, false, false, false},
      {true, true, A::No, true, false, true, false},     {true, true, A::No, false, false, true, true},
      {true, false, A::Yes, true, true, true, false},    {true, false, A::Yes, false, true, true, true},
      {true, false, A::No, true, true, false, false},
  };
  for (const Case& c : cases) {
    SiteListModified = c.modified;
    bool asked = false, saved = false;
    SaveBeforeClose(
        c.autoSave,
        [&] {
          asked = true;
          return c.answer;
        },
        [&] {
          saved = true;
          if (c.saveSucceeds) SiteListModified = false;
          return c.saveSucceeds;
        });
    // Uses the case's index in the vector as the failure label.
    const std::string label = std::to_string(&c - cases.data());
    EXPECT_EQ(asked, c.asked) << label;
    EXPECT_EQ(saved, c.saved) << label;
    EXPECT_EQ(SiteListModified, c.modifiedAfter) << label;
  }
}

TEST_F(SiteEditorCoreTest, OpenOrNewAsksBeforeDiscardingEdits) {
  struct Case {
    bool modified;
    EditorAnswer answer;
    bool saveSucceeds;
    bool saved, goesOn;
  };
  using A = EditorAnswer;
  // An unmodified list goes on without asking. Yes saves and goes on only if the save succeeds, No
  // goes on without saving, and Cancel stops.
  const std::vector<Case> cases = {
      {false, A::Cancel, false, false, true}, {true, A::Yes, true, true, true},      {true, A::Yes, false, true, false},
      {true, A::No, true, false, true},       {true, A::Cancel, true, false, false},
  };
  for (const Case& c : cases) {
    SiteListModified = c.modified;
    bool saved = false;
    const bool goesOn = MayReplaceList([&] { return c.answer; },
                                       [&] {
                                         saved = true;
                                         return c.saveSucceeds;
                                       });
    const std::string label = std::to_string(&c - cases.data());
    EXPECT_EQ(saved, c.saved) << label;
    EXPECT_EQ(goesOn, c.goesOn) << label;
  }
}

TEST_F(SiteEditorCoreTest, ClosingPutsRuleRowsFirstWhateverTheEditorsDirection) {
  AddSite("Aquarium", "aquarium.example", "*aquarium.example");
  AddSite("Staff", "", "!/staff");
  // Orders the rows for the URL check that CheckSiteUrl performs, before the editor reorders them.
  SortSiteListForFilter();
  const std::string staffPage = "http://aquarium.example/staff/rota";
  EditorSession session;
  EditHistory history(SiteList);
  EditorSort sort;
  sort.TitleClicked(history, S::Domain);
  sort.TitleClicked(history, S::Domain);  // descending: the allowing row comes first
  ASSERT_EQ(Column(S::Name), (std::vector<std::string>{"Aquarium", "Staff"}));
  // In the editor's order, the row admitting the whole host comes first and the staff page is let
  // in.
  ASSERT_TRUE(CheckSiteUrl(staffPage));
  // Finish restores the filter order: the "!/staff" row now refuses the staff page while the
  // host's other pages still pass.
  session.Finish();
  EXPECT_FALSE(CheckSiteUrl(staffPage));
  EXPECT_TRUE(CheckSiteUrl("http://aquarium.example/fish"));
  EXPECT_EQ(SiteList.Direction(), SortDirection::Descending);  // the editor's own, kept for it
}

TEST_F(SiteEditorCoreTest, ASessionReportsAnyChangeOfTheRows) {
  AddSite("Aquarium", "aquarium.example", "http://aquarium.example/");
  AddSite("Museum", "museum.example", "http://museum.example/");
  SortSiteListForFilter();
  // Each edit runs inside its own session, and Finish reports whether the rows differ afterwards.
  // Three clicks on one title return to the starting order and count as no change; a reversal made
  // while SecurityOff is set still counts.
  const std::vector<std::pair<std::string, std::function<void()>>> edits = {
      {"nothing", [] {}},
      {"sorted and sorted back",
       [] {
         EditHistory history(SiteList);
         EditorSort sort;
         sort.TitleClicked(history, S::Name);
         sort.TitleClicked(history, S::Name);
         sort.TitleClicked(history, S::Name);
       }},
      {"row deleted",
       [] {
         EditHistory history(SiteList);
         DeleteEditorRows(history, 1, 1);
       }},
      {"rows reversed while the filter is off",
       [] {
         Settings.SecurityOff = true;
         SortRowsOn(SiteList, S::Name, SortDirection::Descending);
       }},
      {"name changed", [] { SiteList.SetCell(S::Name, 1, "Aquaria"); }},
  };
  for (const auto& [label, edit] : edits) {
    const std::string before = FormatGridFile(SiteList);
    EditorSession session;
    edit();
    EXPECT_EQ(session.Finish(), label != "nothing" && label != "sorted and sorted back") << label;
    // Restores the rows from the text taken before and resets SecurityOff, so every edit starts
    // from the same list.
    test::WriteFile("restore.edn", before);
    ReadGridFile(SiteList, "restore.edn");
    Settings.SecurityOff = false;
  }
}

TEST_F(SiteEditorCoreTest, WhatTheMainWindowRebuilds) {
  // Fields: KeywordsChanged, SitesChanged, the rows-changed argument, and the expected rebuild.
  // With nothing changed nothing is rebuilt; changed rows or changed sites rebuild the sites grid;
  // with the keywords changed as well, the category tabs are rebuilt.
  const std::vector<std::tuple<bool, bool, bool, ListRebuild>> cases = {
      {false, false, false, ListRebuild::None},
      {false, false, true, ListRebuild::SitesGrid},
      {false, true, false, ListRebuild::SitesGrid},
      {true, true, true, ListRebuild::CategoryTabs},
  };
  for (const auto& [keywords, sites, rows, rebuild] : cases) {
    KeywordsChanged = keywords;
    SitesChanged = sites;
    EXPECT_EQ(EditorSession::RebuildAfter(rows), rebuild);
  }
}

}  // namespace
}  // namespace orbeta
