// The keyword editor and the icon chooser on the test X server: the cell actions by mouse and
// keyboard, what OK and Cancel leave in the keyword file, and a failed write.
#include "lists/keyword_editor.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ui/error_report.h"
#include "lists/grid_file.h"
#include "lists/icon_chooser.h"
#include "lists/lists_fixture.h"

#include "support/fake_admin_host.h"
#include "support/message_boxes.h"
#include "support/ui_pump.h"

namespace orbeta {
namespace {

using K = KeywordRecord;
using test::PumpUntil;
namespace fs = std::filesystem;

// The condition never holds, so the pump runs its whole 150 ms and pending events, redraws and
// idle callbacks are handled before the caller checks anything.
void PumpPending() {
  PumpUntil([] { return false; }, std::chrono::milliseconds(150));
}

// An ASSERT in a void helper returns only from the helper, so a failed xdotool call marks the test
// failed while the caller goes on running.
void RunXdotool(const std::string& arguments) {
  ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << arguments;
}

// Button 1 clicked `clicks` times at (x, y) of `widget`, as a mouse would, after the
// double-click time so that no click pairs with an earlier one.
void ClickAt(Gtk::Widget& widget, int x, int y, int clicks) {
  const int doubleClickMs = Gtk::Settings::get_default()->property_gtk_double_click_time();
  PumpUntil([] { return false; }, std::chrono::milliseconds(doubleClickMs + 50));
  // The widget must sit inside a Gtk::Window, because the cast's result is dereferenced directly.
  Gtk::Window& window = *dynamic_cast<Gtk::Window*>(widget.get_toplevel());
  int windowX = 0;
  int windowY = 0;
  // Coordinates pass from the widget to its window and then, by adding the window's screen origin,
  // to the screen, because xdotool moves the pointer in screen coordinates.
  widget.translate_coordinates(window, x, y, windowX, windowY);
  int originX = 0;
  int originY = 0;
  window.get_window()->get_origin(originX, originY);
  // --sync waits until the pointer has arrived. With clicks = 2 the two presses are 40 ms apart,
  // close enough to form one double click.
  RunXdotool("mousemove --sync " + std::to_string(originX + windowX) + " " + std::to_string(originY + windowY) +
             " click --repeat " + std::to_string(clicks) + " --delay 40 1");
}

// A double click on the cell of the grid's `position`-th row.
void DoubleClickCell(GridWidget& grid, int position, int column) {
  // A one-index path names the view position, which is the list row minus one because the title
  // row is not in the view.
  Gtk::TreeModel::Path path;
  path.push_back(position);
  Gdk::Rectangle area;
  // get_cell_area reports bin-window coordinates, so the cell's centre is converted to widget
  // coordinates before the click, taking the header into account.
  grid.View().get_cell_area(path, *grid.View().get_column(column), area);
  int x = 0;
  int y = 0;
  grid.View().convert_bin_window_to_widget_coords(area.get_x() + area.get_width() / 2,
                                                  area.get_y() + area.get_height() / 2, x, y);
  ClickAt(grid.View(), x, y, 2);
}

// The picture the grid draws in a cell.
Glib::RefPtr<Gdk::Pixbuf> DrawnPicture(GridWidget& grid, int position, int column) {
  Gtk::TreeViewColumn* viewColumn = grid.View().get_column(column);
  auto model = grid.View().get_model();
  Gtk::TreeModel::Path path;
  path.push_back(position);
  // Running the column's cell-data functions for the row loads the renderers with what that row
  // would draw. The first visible pixbuf renderer's picture is returned, or an empty pointer when
  // no pixbuf renderer is visible.
  viewColumn->cell_set_cell_data(model, model->get_iter(path), false, false);
  for (Gtk::CellRenderer* renderer : viewColumn->get_cells()) {
    auto* picture = dynamic_cast<Gtk::CellRendererPixbuf*>(renderer);
    if (picture && picture->property_visible()) return picture->property_pixbuf();
  }
  return {};
}

// Sets up a three-keyword file, selects dictionary language 2 for the titles the tests assert,
// gives the host ten pictures and shows an owner window that parents the editor and the error
// boxes.
class KeywordEditorTest : public test::ListsTest {
 protected:
  void SetUp() override {
    Gtk::Main::init_gtkmm_internals();
    // The dictionary file is loaded only when entry 316 is missing, so later SetUp calls reuse
    // what is already loaded.
    if (Dictionary().IndexOfNumber(316) == 0) Dictionary().LoadFromFile(std::string(ORBETA_BIN_DIR) + "/Orbeta.stm");
    // The dictionary outlives each test, so the active language is saved here and restored in
    // TearDown.
    savedLanguage_ = Dictionary().ActiveLanguage();
    Dictionary().SelectLanguage(2);
    ListsTest::SetUp();
    CurrentKeyFile = "kiosk.key";
    KeywordList = NewKeywordListTable();
    WriteKeywordListTitles();
    AddKeyword("Museums", "a1B");
    AddKeyword("Maps", "zz9");
    // Zoos gets a third argument of "1". The space test below expects its Hidden cell to turn to
    // "0".
    AddKeyword("Zoos", "Zo0", "1");
    // Writing the list and reading it back makes the file and the list agree. original_ keeps the
    // bytes that Cancel must leave in place.
    WriteGridFile(KeywordList, CurrentKeyFile);
    ReadKeywordFile();
    original_ = test::ReadFile(CurrentKeyFile);
    // Reading the file sets KeywordsChanged, so it is cleared here so that each test sees only
    // what the editor does.
    KeywordsChanged = false;

    // Ten separate pixbufs stand for image numbers 0 to 9. The tests compare drawn pictures with
    // these entries by pointer, and each fill differs only in its top byte.
    for (guint32 colour = 0; colour < 10; ++colour) {
      auto image = Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, true, 8, 16, 16);
      image->fill(0x10203040u + colour * 0x01000000u);
      host_.images.push_back(image);
    }
    // The owner sits at the screen's top-left and is shown, so the editor and the error boxes get
    // a mapped parent.
    owner_.set_default_size(500, 500);
    owner_.move(0, 0);
    owner_.show();
    SetErrorBoxParent(&owner_);
  }

  void TearDown() override {
    // The editor is released first, then the error-box parent is cleared and the language
    // restored. The base fixture's TearDown runs last.
    ReleaseKeywordEditor();
    SetErrorBoxParent(nullptr);
    Dictionary().SelectLanguage(savedLanguage_);
    ListsTest::TearDown();
  }

  // Runs PickKeywords while `drive` works the editor; an editor still open afterwards is
  // cancelled.
  bool Pick(std::string& codes, std::string& types, const std::function<void(TFGetKey&)>& drive) {
    // PickKeywords returns only once the editor has closed, so the driver is queued as an idle
    // callback that runs inside its loop.
    Glib::signal_idle().connect_once([&] {
      TFGetKey& editor = *KeywordEditor();
      // Clicks and cell areas need realized windows, so the wait lasts until the editor is mapped
      // and the grid has a bin window.
      ASSERT_TRUE(PumpUntil([&] { return editor.get_mapped() && editor.KS().View().get_bin_window(); }));
      PumpPending();
      // The icon chooser answers without its window here; IconChooserTest drives the real one.
      editor.Picker().SetIconChooser([this](int current) {
        // Each current number the picker asks about is recorded and 7 is always returned, so any
        // double click on an Icon cell sets 7.
        asked_.push_back(current);
        return 7;
      });
      drive(editor);
      if (editor.IsOpen()) editor.Close(ModalResult::Cancel);
    });
    // codes and types are passed by reference, and the tests read them afterwards to see what the
    // editor gave back.
    return PickKeywords(host_, codes, types);
  }

  // Takes a list row, not a view position. The tree view gets keyboard focus so that xdotool's key
  // reaches the grid, and the pump lets the grid's handler run before the caller checks.
  static void PressOn(GridWidget& grid, int row, int column, const std::string& key) {
    ASSERT_TRUE(grid.SelectRow(row, column));
    grid.View().grab_focus();
    RunXdotool("key " + key);
    PumpPending();
  }

  // owner_ is declared before host_, so it already exists when host_ is built from it. images_
  // refers to the host's own picture list.
  Gtk::Window owner_;
  test::FakeAdminHost host_{owner_};
  std::vector<Glib::RefPtr<Gdk::Pixbuf>>& images_ = host_.images;
  std::vector<int> asked_;
  std::string original_;
  TLanguage savedLanguage_ = 1;
};

TEST_F(KeywordEditorTest, DoubleClicksAndSpaceActOnTheMarksAndCancelKeepsTheFile) {
  std::string codes = "Zo0";
  std::string types = "Zoos";
  const bool ok = Pick(codes, types, [&](TFGetKey& editor) {
    GridWidget& ks = editor.KS();
    EXPECT_EQ(editor.get_title(), "Keywords");
    // The codes "Zo0" choose Zoos, list row 3, so the cursor starts there in the Word column.
    EXPECT_EQ(ks.SelectedRow(), 3);
    EXPECT_EQ(ks.CursorColumn(), K::Word);

    // View position 0 is list row 1. A double click on its selection mark sets Selected to "1" and
    // draws the selected picture.
    DoubleClickCell(ks, 0, K::SelectMark);
    EXPECT_TRUE(PumpUntil([] { return KeywordList.Cell(K::Selected, 1) == "1"; }));
    EXPECT_EQ(DrawnPicture(ks, 0, K::SelectMark), images_[kSelectedImage]);
    // A change of selection alone does not count as a change to the list.
    EXPECT_FALSE(editor.Picker().Changed());

    DoubleClickCell(ks, 1, K::TabMark);
    EXPECT_TRUE(PumpUntil([] { return KeywordList.Cell(K::Hidden, 2) == "1"; }));
    EXPECT_EQ(DrawnPicture(ks, 1, K::TabMark), images_[kHiddenTabImage]);

    // The chooser is asked with row 3's current number, 4, which asked_ keeps. The fake answers 7,
    // and image 7 is then drawn.
    DoubleClickCell(ks, 2, K::Icon);
    EXPECT_TRUE(PumpUntil([] { return KeywordList.Cell(K::IconNumber, 3) == "7"; }));
    EXPECT_EQ(DrawnPicture(ks, 2, K::Icon), images_[7]);

    // Space on list row 3's tab mark flips Hidden from "1" to "0". In the view that row sits at
    // position 2.
    PressOn(ks, 3, K::TabMark, "space");
    EXPECT_EQ(KeywordList.Cell(K::Hidden, 3), "0");
    EXPECT_EQ(DrawnPicture(ks, 2, K::TabMark), images_[kShownTabImage]);
    // The tab and icon edits mark the picker as changed.
    EXPECT_TRUE(editor.Picker().Changed());
    editor.BtnCancel().clicked();
  });
  // Cancel makes PickKeywords return false and leaves codes and types as they were given.
  EXPECT_FALSE(ok);
  EXPECT_EQ(codes, "Zo0");
  EXPECT_EQ(types, "Zoos");
  EXPECT_EQ(asked_, std::vector<int>{4});
  // Cancel reads the file back, so the file bytes match original_ and row 2's tab, flipped in the
  // editor, is "0" again.
  EXPECT_EQ(test::ReadFile(CurrentKeyFile), original_);
  EXPECT_EQ(KeywordList.Cell(K::Hidden, 2), "0");  // read back
  EXPECT_FALSE(KeywordsChanged);
  // The editor is hidden rather than destroyed, and KeywordEditor() still returns it until
  // TearDown releases it.
  EXPECT_FALSE(KeywordEditor()->get_visible());
}

TEST_F(KeywordEditorTest, OkWritesEveryChangeAndGivesTheChoice) {
  std::string codes = "zz9";
  std::string types;
  const bool ok = Pick(codes, types, [&](TFGetKey& editor) {
    GridWidget& ks = editor.KS();
    // A word typed in place.
    ASSERT_TRUE(ks.StartEditing(1, K::Word));
    // Starting the edit gives focus to the cell's entry. The text is set directly and Return
    // commits it.
    auto* entry = dynamic_cast<Gtk::Entry*>(editor.get_focus());
    ASSERT_NE(entry, nullptr);
    entry->set_text("Art museums");
    RunXdotool("key Return");
    EXPECT_TRUE(PumpUntil([] { return KeywordList.Cell(K::Word, 1) == "Art museums"; }));
    EXPECT_TRUE(KeywordNamesEdited);

    // The grid's own keys: Insert makes a keyword with a code, a paste writes words only.
    PressOn(ks, 2, K::Word, "Insert");
    // Insert on list row 2 adds a row there and pushes Maps down, so the title row plus four
    // keywords make five rows.
    ASSERT_EQ(KeywordList.RowCount(), 5);
    const std::string newCode(KeywordList.Cell(K::Code, 2));
    EXPECT_EQ(newCode.size(), 3u);
    // The pasted text carries a code and a mark after the word, yet the Code cell keeps the code
    // that Insert gave.
    Gtk::Clipboard::get()->set_text("Parks\tXXX\t1");
    PressOn(ks, 2, K::Icon, "ctrl+v");
    EXPECT_TRUE(PumpUntil([] { return KeywordList.Cell(K::Word, 2) == "Parks"; }));
    EXPECT_EQ(KeywordList.Cell(K::Code, 2), newCode);

    // View position 0 is row 1, Museums, which is chosen in addition to Maps, chosen by the given
    // codes.
    DoubleClickCell(ks, 0, K::SelectMark);
    EXPECT_TRUE(PumpUntil([] { return KeywordList.Cell(K::Selected, 1) == "1"; }));
    editor.BtnOk().clicked();
  });
  EXPECT_TRUE(ok);
  // The chosen codes come back in row order. The inserted Parks row is not chosen, so it is
  // absent.
  EXPECT_EQ(codes, "a1Bzz9");
  EXPECT_EQ(types, "Art museums, Maps");
  // OK writes the whole list, so the file equals the list as FormatGridFile formats it.
  EXPECT_EQ(test::ReadFile(CurrentKeyFile), FormatGridFile(KeywordList));
  EXPECT_NE(test::ReadFile(CurrentKeyFile), original_);
  EXPECT_TRUE(KeywordsChanged);
}

TEST_F(KeywordEditorTest, AFailedWriteIsReportedAndTheEditorStaysOpen) {
  std::string codes;
  std::string types;
  std::vector<std::string> boxes;
  // Every box is answered OK and its text recorded, so the error report never waits for a person.
  test::AnswerMessageBoxes([&](const std::string&, const std::string& text) {
    boxes.push_back(text);
    return ModalResult::OK;
  });
  const bool ok = Pick(codes, types, [&](TFGetKey& editor) {
    // A tab flip makes the list changed, so OK has to write it.
    PressOn(editor.KS(), 1, K::TabMark, "space");
    fs::remove(CurrentKeyFile);
    fs::create_directory(CurrentKeyFile);  // a name that cannot be written as a file
    editor.BtnOk().clicked();
    // The write to a directory fails and one box names the file. The editor stays open with its
    // change kept, and KeywordsChanged stays false so that OK can be tried again.
    ASSERT_TRUE(PumpUntil([&] { return !boxes.empty(); }));
    EXPECT_NE(boxes[0].find("kiosk.key"), std::string::npos) << boxes[0];
    EXPECT_TRUE(editor.IsOpen());
    EXPECT_TRUE(editor.Picker().Changed());
    EXPECT_FALSE(KeywordsChanged);
    // The directory is swapped back for the original bytes, so Cancel, which reads the file back,
    // finds a readable list.
    fs::remove(CurrentKeyFile);
    test::WriteFile(CurrentKeyFile, original_);
    editor.BtnCancel().clicked();
  });
  test::ResetMessageBoxAnswers();
  EXPECT_FALSE(ok);
  // Cancel over the restored file raises no second box, and its read-back undoes row 1's tab flip.
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(test::ReadFile(CurrentKeyFile), original_);
  EXPECT_EQ(KeywordList.Cell(K::Hidden, 1), "0");
}

// A keyword that sites use goes only after a Yes to a question that says how many sites use
// it, by the button and by the Delete key's action alike; an unused one goes without a question.
TEST_F(KeywordEditorTest, DeletingAKeywordThatSitesUseAsksHowMany) {
  // Museums' code a1B appears in the first two sites, so it is used twice. Zoos is used once.
  for (const char* codes : {"a1B", "zz9a1B", "Zo0"}) AddSite("Site", "site.example", "http://site.example/", codes);
  std::vector<std::string> boxes;
  // answer is read each time a box appears, so changing it later changes the reply to the next
  // question.
  ModalResult answer = ModalResult::No;
  test::AnswerMessageBoxes([&](const std::string&, const std::string& text) {
    boxes.push_back(text);
    return answer;
  });
  std::string codes;
  std::string types;
  Pick(codes, types, [&](TFGetKey& editor) {
    GridWidget& ks = editor.KS();
    ASSERT_TRUE(ks.SelectRow(1, K::Word));
    // With No, the Delete button leaves Museums in row 1.
    editor.BtDelRow().clicked();
    EXPECT_EQ(KeywordList.Cell(K::Word, 1), "Museums");
    // What the grid's Delete key does.
    ASSERT_TRUE(ks.SelectRow(1, K::Word));
    // Answered No, DeleteCursorRow returns false and the row stays.
    EXPECT_FALSE(ks.DeleteCursorRow());
    EXPECT_EQ(KeywordList.Cell(K::Word, 1), "Museums");
    // Both paths ask the same question, counting 2 sites.
    EXPECT_EQ(boxes,
              (std::vector<std::string>(2, "This keyword is used by 2 site(s), which will lose it. Delete it?")));
    answer = ModalResult::Yes;
    EXPECT_TRUE(ks.DeleteCursorRow());
    EXPECT_EQ(KeywordList.Cell(K::Word, 1), "Maps");
    boxes.clear();
    // Row 1 now holds Maps, which the second site uses. Giving it an unused code lets the next
    // deletion go ahead with no question.
    KeywordList.SetCell(K::Code, 1, "unu");  // a keyword no site uses
    ASSERT_TRUE(ks.SelectRow(1, K::Word));
    editor.BtDelRow().clicked();
    EXPECT_EQ(KeywordList.Cell(K::Word, 1), "Zoos");
    EXPECT_TRUE(boxes.empty());
    editor.BtnCancel().clicked();
  });
  test::ResetMessageBoxAnswers();
}

// The real icon chooser: items from the blank icon on, a double click chooses.
class IconChooserTest : public KeywordEditorTest {
 protected:
  // Runs ChooseIcon(current) while `drive` works the chooser.
  int Choose(int current, const std::function<void(TFGetPicto&)>& drive) {
    // The test holds no pointer to the chooser, so toplevel windows are scanned until a mapped
    // TFGetPicto appears.
    Glib::signal_idle().connect_once([&] {
      TFGetPicto* chooser = nullptr;
      ASSERT_TRUE(PumpUntil([&] {
        for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
          if (auto* found = dynamic_cast<TFGetPicto*>(window); found && found->get_mapped()) chooser = found;
        }
        return chooser != nullptr;
      }));
      PumpPending();
      drive(*chooser);
      if (chooser->IsOpen()) chooser->Close(ModalResult::Cancel);
    });
    // The result is the chosen image number, or current when nothing was chosen.
    return ChooseIcon(host_, current);
  }

  // Column 1 of each icon-view row holds the item's caption text.
  static std::vector<std::string> Captions(TFGetPicto& chooser) {
    std::vector<std::string> captions;
    for (const Gtk::TreeRow& row : chooser.LPicto().get_model()->children()) {
      Glib::ustring caption;
      row.get_value(1, caption);
      captions.push_back(caption);
    }
    return captions;
  }
};

// With ten images the items are images 4 to 9 captioned "1" to "6", so current 9 preselects
// position 5.
TEST_F(IconChooserTest, ADoubleClickChoosesTheItemAndOkKeepsANumberWithoutOne) {
  EXPECT_EQ(Choose(9,
                   [&](TFGetPicto& chooser) {
                     EXPECT_EQ(chooser.get_title(), "Icon selection");
                     EXPECT_EQ(Captions(chooser), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
                     const auto selected = chooser.LPicto().get_selected_items();
                     ASSERT_EQ(selected.size(), 1u);
                     EXPECT_EQ(selected[0][0], 5);  // image 9 is item "6"
                     Gtk::TreeModel::Path third;
                     third.push_back(2);
                     Gdk::Rectangle area;
                     ASSERT_TRUE(chooser.LPicto().get_cell_rect(third, area));
                     // A double click on position 2, caption "3", chooses image 2 + 4 = 6 and
                     // closes the chooser.
                     ClickAt(chooser.LPicto(), area.get_x() + area.get_width() / 2,
                             area.get_y() + area.get_height() / 2, 2);
                     EXPECT_TRUE(PumpUntil([&] { return !chooser.IsOpen(); }));
                   }),
            6);
  EXPECT_EQ(Choose(2,
                   [](TFGetPicto& chooser) {
                     // Image 2 lies below the first item's image 4, so nothing is preselected and
                     // OK keeps 2.
                     EXPECT_TRUE(chooser.LPicto().get_selected_items().empty());
                     chooser.OkBtn().clicked();
                   }),
            2);
  EXPECT_EQ(Choose(5,
                   [](TFGetPicto& chooser) {
                     Gtk::TreeModel::Path first;
                     first.push_back(0);
                     // A selection made before Cancel is dropped, and the result stays 5.
                     chooser.LPicto().select_path(first);
                     chooser.CancelBtn().clicked();
                   }),
            5);
}

}  // namespace
}  // namespace orbeta
