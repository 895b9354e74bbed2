// The site list editor in a real window on the test X server, over a list file in a fresh
// folder: find, saving, closing with edits, rows, paste, save as, and opening on a site.
#include "lists/site_editor.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/settings.h"
#include "ui/error_report.h"
#include "lists/grid_file.h"
#include "lists/lists_fixture.h"
#include "support/fake_admin_host.h"
#include "support/message_boxes.h"
#include "support/ui_pump.h"

namespace orbeta {
namespace {

using S = SiteRecord;
using test::PumpUntil;
using test::ReadFile;

class SiteEditorUiTest : public test::ListsTest {
 protected:
  void SetUp() override {
    ListsTest::SetUp();
    // The program's dictionary, in English: the boxes take their titles and buttons from it.
    if (Dictionary().IndexOfNumber(316) == 0) Dictionary().LoadFromFile(std::string(ORBETA_BIN_DIR) + "/Orbeta.stm");
    savedLanguage_ = Dictionary().ActiveLanguage();
    Dictionary().SelectLanguage(2);
    SiteList = NewSiteListTable();
    WriteSiteListTitles();
    AddSite("Art Museum", "art.example", "http://art.example/");
    AddSite("Aquarium", "aquarium.example", "http://aquarium.example/");
    AddSite("Museum", "museum.example", "http://museum.example/");
    AddSite("Library", "library.example", "http://library.example/");
    CurrentSiteFile = dir.File("sites.edn");
    SaveSiteList();
    owner_.show();
    // The program's own boxes, answered by their buttons; the file dialogs through their hooks.
    test::AnswerMessageBoxes([this](const std::string& title, const std::string& text) {
      boxes_.push_back(title + ": " + text);
      if (title == "Information" || title == "Error") return ModalResult::OK;
      return text.find("replace") != std::string::npos ? replace_ : answer_;
    });
    Choosers().saveFile = [this](const FileChoice&) { return saveAs_; };
    CurrentKeyFile = dir.File("sites.key");
    editor_ = std::make_unique<TFEdSite>(owner_, DefaultSiteEditorHooks(host_));
  }
  void TearDown() override {
    editor_.reset();
    test::ResetMessageBoxAnswers();
    Choosers() = ChooserHooks{};
    Dictionary().SelectLanguage(savedLanguage_);
    ListsTest::TearDown();
  }

  // Shows the editor and runs `steps` once it is on the screen; the editor is then closed as
  // the administrator would (Quit), unless the steps closed it.
  SiteEditorResult ShowAnd(const std::function<void()>& steps, int row = -1, const std::string& site = "") {
    Glib::signal_idle().connect_once([&] {
      EXPECT_TRUE(PumpUntil([&] { return editor_->get_mapped() && editor_->Grid().View().get_realized(); }));
      steps();
      if (editor_->IsOpen() && !editor_->ClosePending()) editor_->QuitClick();
    });
    return site.empty() ? editor_->ShowEditor() : editor_->ShowEditorAtSite(site, row);
  }

  CellPos Cursor() { return CellPos{editor_->Grid().CursorColumn(), editor_->Grid().SelectedRow()}; }

  // Types `text` into the name cell of `row` through the grid's own in-place editor.
  void Rename(int row, const std::string& text) {
    ASSERT_TRUE(editor_->Grid().StartEditing(row, S::Name));
    ASSERT_TRUE(PumpUntil([&] { return dynamic_cast<Gtk::Entry*>(editor_->get_focus()) != nullptr; }));
    auto* entry = dynamic_cast<Gtk::Entry*>(editor_->get_focus());
    entry->set_text(text);
    entry->activate();
  }

  // Button 1 on the centre of a cell, through the X server as a mouse would, with Shift held
  // when asked; the double-click time is waited out first so that clicks never pair.
  void ClickCell(int row, int column, bool shift = false) {
    GridWidget& grid = editor_->Grid();
    Gtk::TreeModel::Path path;
    path.push_back(row - 1);
    Gdk::Rectangle area;
    grid.View().get_cell_area(path, *grid.View().get_column(column), area);
    int x = 0, y = 0, originX = 0, originY = 0;
    grid.View().convert_bin_window_to_widget_coords(area.get_x() + area.get_width() / 2,
                                                    area.get_y() + area.get_height() / 2, x, y);
    grid.View().get_window()->get_origin(originX, originY);
    int viewX = 0, viewY = 0;
    grid.View().translate_coordinates(*editor_, 0, 0, viewX, viewY);
    editor_->get_window()->get_origin(originX, originY);
    const int doubleClickMs = Gtk::Settings::get_default()->property_gtk_double_click_time();
    PumpUntil([] { return false; }, std::chrono::milliseconds(doubleClickMs + 50));
    const std::string at = std::to_string(originX + viewX + x) + " " + std::to_string(originY + viewY + y);
    Xdotool("mousemove --sync " + at + (shift ? " keydown shift click 1 keyup shift" : " click 1"));
    PumpUntil([&] { return grid.CursorRow() == row && grid.CursorColumn() == column; });
  }

  // Keys typed into the window that has the focus.
  void Keys(const std::string& keys) {
    ASSERT_TRUE(PumpUntil([&] { return editor_->has_toplevel_focus(); }));
    Xdotool("key " + keys);
    PumpUntil([] { return false; }, std::chrono::milliseconds(150));
  }

  static void Xdotool(const std::string& arguments) {
    ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << arguments;
  }

  std::vector<std::string> FileNames(const std::string& path) {
    GridTable table;
    ReadGridFile(table, path);
    std::vector<std::string> names;
    for (int row = 1; row < table.RowCount(); ++row) names.emplace_back(table.Cell(S::Name, row));
    return names;
  }

  test::ScopedEnv registry_{"ORBETA_REGISTRY", dir.path()};
  TLanguage savedLanguage_ = 1;
  Gtk::Window owner_;
  test::FakeAdminHost host_{owner_};
  ModalResult answer_ = ModalResult::No;
  ModalResult replace_ = ModalResult::Yes;
  std::vector<std::string> boxes_;  // "title: text" of each box shown
  std::optional<std::string> saveAs_;
  std::unique_ptr<TFEdSite> editor_;
};

TEST_F(SiteEditorUiTest, FindAndFindNextMoveTheCursor) {
  ShowAnd([&] {
    EXPECT_EQ(editor_->get_title(), "Site list editor [" + CurrentSiteFile + "]");
    Glib::signal_idle().connect_once([&] {
      ASSERT_TRUE(PumpUntil([&] { return editor_->FindDialog().get_mapped(); }));
      editor_->FindDialog().TextEntry().set_text("Museum");
      editor_->FindDialog().OkButton().clicked();
    });
    editor_->FindClick();
    // Rows by name: Aquarium, Art Museum, Library, Museum. Column by column, case ignored.
    EXPECT_EQ(Cursor(), (CellPos{S::Name, 2}));
    for (const CellPos next : {CellPos{S::Name, 4}, CellPos{S::Domain, 4}, CellPos{S::HomePage, 4}}) {
      editor_->FindNextClick();
      EXPECT_EQ(Cursor(), next);
    }
    EXPECT_TRUE(boxes_.empty());
    editor_->FindNextClick();
    EXPECT_EQ(boxes_, std::vector<std::string>{"Information: Text not found."});
    EXPECT_EQ(Cursor(), (CellPos{S::HomePage, 4}));
  });
}

TEST_F(SiteEditorUiTest, RenameAndSaveWritesNameOrder) {
  ShowAnd([&] {
    Rename(1, "Zoo");
    EXPECT_TRUE(SiteListModified);
    editor_->SaveClick();
    EXPECT_EQ(editor_->StatusText(1), "List saved");
  });
  EXPECT_EQ(FileNames(CurrentSiteFile), (std::vector<std::string>{"Art Museum", "Library", "Museum", "Zoo"}));
  EXPECT_TRUE(boxes_.empty());
}

// A row that lets in other hosts is saved as written, and the save names it with an address of
// another host that it admits; under the strict rules the same row admits only its own.
TEST_F(SiteEditorUiTest, SaveNamesTheRowsThatLetInOtherHosts) {
  for (const bool strict : {false, true}) {
    boxes_.clear();
    Settings.StrictSiteRules = strict;
    ShowAnd([&] {
      const auto row = FindDomainRow("museum.example");
      ASSERT_TRUE(row);
      SiteList.SetCell(S::HomePage, *row, "*museum.example");
      SiteListModified = true;
      EXPECT_TRUE(editor_->SaveClick());
    });
    EXPECT_NE(ReadFile(CurrentSiteFile).find(",*museum.example\r\n"), std::string::npos);
    const std::vector<std::string> expected = {
        "Information: These sites also let in addresses of other hosts:\n"
        "Museum (*museum.example): http://museum.example.attacker.example/\n\n"
        "The setting \"Strict Site Rules\" (Security section) limits each row to its domain and its sub-domains."};
    EXPECT_EQ(boxes_, strict ? std::vector<std::string>{} : expected) << "strict " << strict;
  }
}

TEST_F(SiteEditorUiTest, ClosingWithAnEditAsksOrSavesByAutoSave) {
  const std::string before = ReadFile(CurrentSiteFile);
  struct Case {
    bool autoSave;
    ModalResult answer;
    bool asked, written;
  };
  for (const Case& c : std::vector<Case>{{false, ModalResult::No, true, false},
                                         {false, ModalResult::Yes, true, true},
                                         {true, ModalResult::No, false, true}}) {
    test::WriteFile(CurrentSiteFile, before);
    SiteList = NewSiteListTable();
    ReadGridFile(SiteList, CurrentSiteFile);
    Settings.AutoSave = c.autoSave;
    answer_ = c.answer;
    boxes_.clear();
    const SiteEditorResult result = ShowAnd([&] { Rename(2, "Aquaria"); });
    EXPECT_EQ(boxes_,
              c.asked
                  ? std::vector<std::string>{"Confirmation: The site list has been changed. Do you want to save it?"}
                  : std::vector<std::string>{})
        << c.autoSave;
    EXPECT_EQ(ReadFile(CurrentSiteFile) != before, c.written) << c.autoSave;
    EXPECT_FALSE(SiteListModified);
    EXPECT_TRUE(result.rowsChanged);
    EXPECT_EQ(result.rebuild, ListRebuild::SitesGrid);
  }
}

TEST_F(SiteEditorUiTest, ShiftClickSelectsWholeRowsThatCtrlDelRemoves) {
  answer_ = ModalResult::Yes;
  ShowAnd([&] {
    ClickCell(2, S::Domain);
    ClickCell(3, S::Name, true);
    EXPECT_TRUE(editor_->Grid().RowMode());
    EXPECT_EQ(editor_->Grid().SelectedRange(), (CellRange{0, 2, S::ColumnCount - 1, 3}));
    // No in-place editor in row mode: typing changes no cell.
    Keys("Return x");
    EXPECT_EQ(SiteList.Cell(S::Name, 3), "Library");
    Keys("ctrl+Delete");
    EXPECT_EQ(boxes_, std::vector<std::string>{"Confirmation: Delete the selected rows?"});
    editor_->SaveClick();
  });
  EXPECT_EQ(FileNames(CurrentSiteFile), (std::vector<std::string>{"Aquarium", "Museum"}));
}

TEST_F(SiteEditorUiTest, CellRangesTabAndTheOfferedCell) {
  ShowAnd([&] {
    ClickCell(1, S::Name);
    EXPECT_FALSE(editor_->Grid().RowMode());
    Keys("Tab Tab");
    EXPECT_EQ(Cursor(), (CellPos{S::Types, 1}));
    EXPECT_EQ(editor_->Grid().SelectedRange(), (CellRange{S::Types, 1, S::Types, 1}));
    Keys("shift+Tab");
    EXPECT_EQ(Cursor(), (CellPos{S::Offered, 1}));
    ASSERT_EQ(SiteList.Cell(S::Offered, 1), ">");
    Keys("space");
    EXPECT_EQ(SiteList.Cell(S::Offered, 1), " ");
    EXPECT_TRUE(SiteListModified);
    SiteListModified = false;
    Gtk::Clipboard::get()->set_text("");
    ClickCell(2, S::Domain);
    Keys("ctrl+c");
    EXPECT_EQ(Gtk::Clipboard::get()->wait_for_text(), "art.example");
  });
}

// A paste of many parts never reaches the hidden codes and icon numbers nor widens the list;
// a cut after Tab empties the one cell the cursor is on. Ctrl+Z takes each back, Ctrl+Y does it
// again, a save in between included.
TEST_F(SiteEditorUiTest, PasteAndCutKeepTheHiddenColumnsAndUndo) {
  const int row = 1;
  SiteList.SetCell(S::Codes, row, "TWN");
  SiteList.SetCell(S::IconNumber, row, "7");
  const std::string before = FormatGridFile(SiteList);
  ShowAnd([&] {
    std::string line = "Planetarium";
    for (int part = 1; part < 12; ++part) line += "\tp" + std::to_string(part);
    Gtk::Clipboard::get()->set_text(line);
    editor_->Grid().SelectRow(row, S::Name);
    editor_->PasteClick();
    EXPECT_EQ(SiteList.Cell(S::Name, row), "Planetarium");
    EXPECT_EQ(SiteList.Cell(S::Note, row), "p5");
    editor_->SaveClick();
    const std::string written = ReadFile(CurrentSiteFile);
    EXPECT_EQ(written.substr(0, written.find("\r\n")), "9,5");
    EXPECT_NE(written.find(",TWN\r\n"), std::string::npos);

    ClickCell(2, S::Domain);
    Keys("Tab ctrl+x");
    EXPECT_EQ(SiteList.Cell(S::HomePage, 2), "");
    EXPECT_NE(SiteList.Cell(S::Domain, 2), "");
    Keys("ctrl+z");
    EXPECT_NE(SiteList.Cell(S::HomePage, 2), "");
    Keys("ctrl+y");
    EXPECT_EQ(SiteList.Cell(S::HomePage, 2), "");
    Keys("ctrl+z ctrl+z ctrl+z");  // the cut, the save's sort, the paste
    EXPECT_EQ(FormatGridFile(SiteList), before);
    EXPECT_TRUE(SiteListModified);
    SiteListModified = false;
  });
}

// Open on a file that is not a site list names it and keeps the list in use, its file and the
// keyword file; nothing is written beside the file.
TEST_F(SiteEditorUiTest, AWrongOpenKeepsTheListInUse) {
  SetErrorBoxParent(&owner_);
  const std::string before = FormatGridFile(SiteList);
  const std::string siteFile = CurrentSiteFile;
  const std::string keyFile = CurrentKeyFile;
  test::WriteFile(dir.File("letter.edn"), "Dear visitor,\r\nwelcome.\r\n");
  Choosers().openFile = [this](const FileChoice&) { return dir.File("letter.edn"); };
  const SiteEditorResult result = ShowAnd([&] {
    editor_->OpenClick();
    ASSERT_TRUE(PumpUntil([&] { return !boxes_.empty(); }));
    EXPECT_TRUE(boxes_[0].starts_with("Error: " + dir.File("letter.edn") + ": This file is not a site list"))
        << boxes_[0];
    EXPECT_EQ(editor_->get_title(), "Site list editor [" + siteFile + "]");
  });
  SetErrorBoxParent(nullptr);
  EXPECT_EQ(FormatGridFile(SiteList), before);
  EXPECT_EQ(CurrentSiteFile, siteFile);
  EXPECT_EQ(CurrentKeyFile, keyFile);
  EXPECT_FALSE(std::filesystem::exists(dir.File("letter.key")));
  EXPECT_FALSE(result.rowsChanged);
}

// A line break typed into a one-line column is refused with the column's name; a long text is
// kept with a word.
TEST_F(SiteEditorUiTest, TypedLineBreaksAreRefusedAndLongTextsWarned) {
  SetErrorBoxParent(&owner_);
  ShowAnd([&] {
    Rename(1, "Zoo\nPark");
    ASSERT_TRUE(PumpUntil([&] { return !boxes_.empty(); }));
    EXPECT_EQ(boxes_[0], "Error: Site name: this column cannot hold a line break; the cell is left as it was.");
    EXPECT_EQ(SiteList.Cell(S::Name, 1), "Aquarium");
    boxes_.clear();
    const std::string longName(300, 'z');
    Rename(1, longName);
    EXPECT_EQ(SiteList.Cell(S::Name, 1), longName);
    EXPECT_EQ(boxes_, std::vector<std::string>{"Information: Site name: this text is longer than 255 characters: it "
                                               "will not be shown or printed whole."});
    SiteListModified = false;
  });
  SetErrorBoxParent(nullptr);
}

// What a spreadsheet user expects: the number of sites, Alt+Up moving a row, a "*" in the
// caption while modified, typing into a cell to replace its text, and a sort that shows its
// arrow, keeps the cursor on its record and is no edit.
TEST_F(SiteEditorUiTest, SpreadsheetKeysSortArrowAndCaption) {
  ShowAnd([&] {
    EXPECT_EQ(editor_->StatusText(2), "4 site(s)");
    EXPECT_FALSE(editor_->get_title().raw().ends_with(" *"));
    ClickCell(3, S::Name);
    Keys("alt+Up");
    EXPECT_TRUE(PumpUntil([] { return SiteList.Cell(S::Name, 2) == "Library"; }));
    EXPECT_EQ(Cursor(), (CellPos{S::Name, 2}));
    EXPECT_TRUE(editor_->get_title().raw().ends_with(" *"));
    ClickCell(1, S::Note);
    Keys("x y Return");
    EXPECT_TRUE(PumpUntil([] { return SiteList.Cell(S::Note, 1) == "xy"; }));

    SiteListModified = false;
    ClickCell(2, S::Name);
    editor_->Grid().signal_title_clicked().emit(S::Domain);
    EXPECT_EQ(SiteList.Cell(S::Name, 3), "Library");
    EXPECT_EQ(Cursor(), (CellPos{S::Name, 3}));
    EXPECT_TRUE(editor_->Grid().View().get_column(S::Domain)->get_sort_indicator());
    EXPECT_FALSE(editor_->Grid().View().get_column(S::Name)->get_sort_indicator());
    EXPECT_FALSE(SiteListModified);
  });
}

TEST_F(SiteEditorUiTest, SaveAsAddsTheExtensionAndWritesTheKeywordFileBeside) {
  ShowAnd([&] {
    saveAs_ = dir.File("x.txt");
    EXPECT_FALSE(editor_->SaveAsClick());  // an export, not the list's file
    EXPECT_TRUE(std::filesystem::exists(dir.File("x.txt")));
    EXPECT_EQ(editor_->get_title(), "Site list editor [" + dir.File("sites.edn") + "]");
    saveAs_ = dir.File("copy");
    test::WriteFile(dir.File("copy.edn"), "old");
    replace_ = ModalResult::No;
    EXPECT_FALSE(editor_->SaveAsClick());
    EXPECT_EQ(ReadFile(dir.File("copy.edn")), "old");
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_NE(boxes_[0].find("copy.edn"), std::string::npos);
    replace_ = ModalResult::Yes;
    EXPECT_TRUE(editor_->SaveAsClick());
    EXPECT_EQ(editor_->get_title(), "Site list editor [" + dir.File("copy.edn") + "]");
    EXPECT_EQ(editor_->StatusText(0), "copy.edn");
  });
  EXPECT_TRUE(std::filesystem::exists(dir.File("copy.edn")));
  EXPECT_TRUE(std::filesystem::exists(dir.File("copy.key")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("c.key")));
}

TEST_F(SiteEditorUiTest, OpensOnASiteOrNotAtAll) {
  const int museumRow = 4;
  ASSERT_EQ(SiteList.Cell(S::Name, museumRow), "Museum");
  // Searched as the find command does: "Art Museum" holds the name and comes first.
  SiteEditorResult result = ShowAnd([&] { EXPECT_EQ(Cursor(), (CellPos{S::Name, 2})); }, -1, "Museum");
  EXPECT_TRUE(result.shown);
  EXPECT_FALSE(result.rowsChanged);
  EXPECT_EQ(result.rebuild, ListRebuild::None);
  // The sites grid names the row it shows: the cursor goes there, and F3 goes on after it.
  ShowAnd(
      [&] {
        EXPECT_EQ(Cursor(), (CellPos{S::Name, museumRow}));
        editor_->FindNextClick();
        EXPECT_EQ(boxes_.size(), 1u);
      },
      museumRow, "Museum");
  bool shown = false;
  // Disconnected at the end: the idle may not come while nothing is shown.
  sigc::connection watch = Glib::signal_idle().connect([&] {
    shown = editor_->get_mapped();
    return false;
  });
  EXPECT_FALSE(editor_->ShowEditorAtSite("Planetarium").shown);
  EXPECT_FALSE(shown);
  watch.disconnect();
}

}  // namespace
}  // namespace orbeta
