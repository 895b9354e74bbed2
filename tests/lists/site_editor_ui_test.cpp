// The site list editor in a real window on the test X server, over a list file in a fresh
// folder: find, saving, closing with edits, rows, paste, save as, and opening on a site.
#include "lists/site_editor.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/settings.h"
#include "lists/grid_file.h"
#include "lists/lists_fixture.h"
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
    for (const auto& [number, text] : std::vector<std::pair<int, const char*>>{{437, "Site list editor"},
                                                                               {438, "Save the changes?"},
                                                                               {439, "Delete the rows?"},
                                                                               {215, "Text not found."},
                                                                               {216, "List saved"}})
      if (Dictionary().IndexOfNumber(number) == 0) Dictionary().AddEntry(number, {text});
    SiteList = NewSiteListTable();
    WriteSiteListTitles();
    AddSite("Art Museum", "art.example", "http://art.example/");
    AddSite("Aquarium", "aquarium.example", "http://aquarium.example/");
    AddSite("Museum", "museum.example", "http://museum.example/");
    AddSite("Library", "library.example", "http://library.example/");
    CurrentSiteFile = dir.File("sites.edn");
    SaveSiteList();
    owner_.show();
    hooks_.confirm = [this](const std::string& text, bool withCancel) {
      asked_.push_back(text + (withCancel ? " +cancel" : ""));
      return answer_;
    };
    hooks_.inform = [this](const std::string& text) { informed_.push_back(text); };
    hooks_.chooseSaveFile = [this](const SiteFileChoice&) { return saveAs_; };
    editor_ = std::make_unique<TFEdSite>(owner_, hooks_);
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

  std::vector<std::string> FileNames(const std::string& path) {
    GridTable table;
    ReadGridFile(table, path);
    std::vector<std::string> names;
    for (int row = 1; row < table.RowCount(); ++row) names.push_back(table.Cell(S::Name, row));
    return names;
  }

  test::ScopedEnv registry_{"ORBETA_REGISTRY", dir.path()};
  Gtk::Window owner_;
  SiteEditorHooks hooks_;
  EditorAnswer answer_ = EditorAnswer::No;
  std::vector<std::string> asked_, informed_;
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
    EXPECT_TRUE(informed_.empty());
    editor_->FindNextClick();
    EXPECT_EQ(informed_, std::vector<std::string>{"Text not found."});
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
  EXPECT_TRUE(asked_.empty());
}

TEST_F(SiteEditorUiTest, ClosingWithAnEditAsksOrSavesByAutoSave) {
  const std::string before = ReadFile(CurrentSiteFile);
  struct Case {
    bool autoSave;
    EditorAnswer answer;
    bool asked, written;
  };
  for (const Case& c : std::vector<Case>{{false, EditorAnswer::No, true, false},
                                         {false, EditorAnswer::Yes, true, true},
                                         {true, EditorAnswer::No, false, true}}) {
    test::WriteFile(CurrentSiteFile, before);
    SiteList = NewSiteListTable();
    ReadGridFile(SiteList, CurrentSiteFile);
    Settings.AutoSave = c.autoSave;
    answer_ = c.answer;
    asked_.clear();
    const SiteEditorResult result = ShowAnd([&] { Rename(2, "Aquaria"); });
    EXPECT_EQ(asked_.size(), c.asked ? 1u : 0u) << c.autoSave;
    if (c.asked) {
      EXPECT_EQ(asked_[0], "Save the changes?");
    }
    EXPECT_EQ(ReadFile(CurrentSiteFile) != before, c.written) << c.autoSave;
    EXPECT_FALSE(SiteListModified);
    EXPECT_TRUE(result.rowsChanged);
    EXPECT_EQ(result.rebuild, ListRebuild::SitesGrid);
  }
}

TEST_F(SiteEditorUiTest, PasteOfTwelvePartsWidensTheSavedList) {
  ShowAnd([&] {
    std::string line = "Planetarium";
    for (int part = 1; part < 12; ++part) line += "\tp" + std::to_string(part);
    Gtk::Clipboard::get()->set_text(line);
    editor_->Grid().SelectRow(SiteList.RowCount() - 1, 0);
    editor_->PasteClick();
    editor_->SaveClick();
  });
  const std::string written = ReadFile(CurrentSiteFile);
  EXPECT_EQ(written.substr(0, written.find("\r\n")), "12," + std::to_string(SiteList.RowCount()));
}

TEST_F(SiteEditorUiTest, SaveAsAddsTheExtensionAndWritesTheKeywordFileBeside) {
  ShowAnd([&] {
    saveAs_ = dir.File("x.txt");
    EXPECT_FALSE(editor_->SaveAsClick());  // an export, not the list's file
    EXPECT_TRUE(std::filesystem::exists(dir.File("x.txt")));
    EXPECT_EQ(editor_->get_title(), "Site list editor [" + dir.File("sites.edn") + "]");
    saveAs_ = dir.File("copy");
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
        EXPECT_EQ(informed_.size(), 1u);
      },
      museumRow, "Museum");
  bool shown = false;
  Glib::signal_idle().connect_once([&] { shown = editor_->get_mapped(); });
  EXPECT_FALSE(editor_->ShowEditorAtSite("Planetarium").shown);
  EXPECT_FALSE(shown);
}

}  // namespace
}  // namespace orbeta
