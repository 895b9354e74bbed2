// The administrator's windows reached from the main window: the add-site dialog for the domain
// on screen, and the keyword editor from the tabs' menu.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "browser/main_window_fixture.h"
#include "language/dictionary.h"
#include "lists/add_site_dialog.h"
#include "lists/keyword_editor.h"
#include "lists/site_editor.h"
#include "lists/site_list.h"
#include "support/message_boxes.h"

namespace orbeta {
namespace {

// Returns the first mapped top-level window of type Window, or nullptr. Unmapped instances are
// skipped, so a hidden window left from an earlier step is not picked.
template <typename Window>
Window* OpenWindowOf() {
  for (Gtk::Window* window : Gtk::Window::list_toplevels())
    if (auto* found = dynamic_cast<Window*>(window); found && found->get_mapped()) return found;
  return nullptr;
}

// Runs `drive` on the window of type Window once it shows, while `open` runs it modally.
template <typename Window>
void WhileOpen(const std::function<void()>& open, const std::function<void(Window&)>& drive) {
  // open() blocks in the window's modal loop, so the drive runs from an idle callback. The
  // callback waits for the window, drives it, and sets driven; a window that never showed fails
  // the test.
  bool driven = false;
  Glib::signal_idle().connect_once([&] {
    Window* window = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (window = OpenWindowOf<Window>()) != nullptr; }));
    drive(*window);
    driven = true;
  });
  open();
  EXPECT_TRUE(driven);
}

class AdminCommandsTest : public MainWindowTest {
 protected:
  // Waits for the home page to load, then sets AdminMode and reapplies the lock state so the
  // administrator's shortcuts and menus work.
  std::unique_ptr<TMainForm> OpenUnlocked() {
    auto window = Open();
    EXPECT_TRUE(RunUntil([&] { return window->Browser().Location() == server_.Url("home.html"); }));
    AdminMode = true;
    window->ApplyLockState();
    return window;
  }
  // Reverses OpenUnlocked: clears AdminMode and reapplies the lock state.
  static void Relock(TMainForm& window) {
    AdminMode = false;
    window.ApplyLockState();
  }
  // Fires the window's accelerator groups directly and returns whether one of them handled the
  // key.
  static bool Press(TMainForm& window, guint key, GdkModifierType mods) {
    return gtk_accel_groups_activate(G_OBJECT(window.gobj()), key, mods);
  }
  // Activating the first item of the tabs menu opens the keyword editor modally.
  void EditKeywordsFromTheTabs(TMainForm& window, const std::function<void(TFGetKey&)>& drive) {
    WhileOpen<TFGetKey>([&] { static_cast<Gtk::MenuItem*>(window.TabsMenu().get_children().at(0))->activate(); },
                        drive);
  }
  // The raw bytes of the keyword file, compared to tell whether the editor saved.
  std::string KeyBytes() const { return test::ReadFile(dir_.File("sites.key")); }
};

// Ctrl+D on a page not yet in the list offers its host and port as the domain, with no URL and the
// menu flag off. Adding it reports the domain in the status bar.
TEST_F(AdminCommandsTest, TheDomainOnScreenGoesIntoTheListOnce) {
  auto window = OpenUnlocked();
  const std::string host = "localhost:" + std::to_string(server_.Port());
  const std::string address = "http://" + host + "/page.html";
  EXPECT_FALSE(CheckSiteUrl(address));
  window->PendingUrl = address;
  window->NavigateTo();
  ASSERT_TRUE(RunUntil([&] { return window->Browser().Location() == address; }));

  WhileOpen<TFAddSite>([&] { Press(*window, GDK_KEY_d, GDK_CONTROL_MASK); },
                       [&](TFAddSite& dialog) {
                         EXPECT_EQ(dialog.get_title(), "Add site to current list");
                         EXPECT_EQ(dialog.EdDomaine().get_text(), host);
                         EXPECT_EQ(dialog.EdURL().get_text(), "") << "a domain comes without home page";
                         EXPECT_FALSE(dialog.EdMenu().get_active());
                         dialog.BtnAdd().clicked();
                       });
  EXPECT_EQ(window->StatusText(), "The domain " + host + " has been added to the list");

  // The same domain again adds nothing and says nothing.
  window->SetStatusText("", false);
  // Adding the same domain again leaves the row count unchanged and the cleared status text empty.
  const int rows = SiteList.RowCount();
  WhileOpen<TFAddSite>([&] { Press(*window, GDK_KEY_d, GDK_CONTROL_MASK); },
                       [](TFAddSite& dialog) { dialog.BtnAdd().clicked(); });
  EXPECT_EQ(SiteList.RowCount(), rows);
  EXPECT_EQ(window->StatusText(), "");

  // After relocking, the home page still loads.
  Relock(*window);
  window->PendingUrl = "http://" + host + "/home.html";
  window->NavigateTo();
  ASSERT_TRUE(RunUntil([&] { return window->Browser().Location() == "http://" + host + "/home.html"; }));
}

// Toggling column 1 of the Town row and cancelling leaves the key file byte for byte. Confirming
// writes the file, and the tabs are rebuilt without Town.
TEST_F(AdminCommandsTest, TheTabsMenuEditsTheKeywordsAndRebuildsTheTabs) {
  auto window = OpenUnlocked();
  const auto tabs = window->TabCaptions();
  ASSERT_NE(std::find(tabs.begin(), tabs.end(), "Town"), tabs.end());
  const std::string before = KeyBytes();
  const auto flipTownTab = [](TFGetKey& editor) {
    for (int row = 1; row < KeywordList.RowCount(); ++row)
      if (KeywordList.Cell(KeywordRecord::Word, row) == "Town") editor.Picker().ActivateCell(1, row);
  };

  EditKeywordsFromTheTabs(*window, [&](TFGetKey& editor) {
    flipTownTab(editor);
    editor.BtnCancel().clicked();
  });
  EXPECT_EQ(KeyBytes(), before);

  EditKeywordsFromTheTabs(*window, [&](TFGetKey& editor) {
    flipTownTab(editor);
    editor.BtnOk().clicked();
  });
  EXPECT_NE(KeyBytes(), before);
  ASSERT_TRUE(RunUntil([&] {
    const auto now = window->TabCaptions();
    return std::find(now.begin(), now.end(), "Town") == now.end();
  }));
}

// Replacing sites.key with a directory makes saving fail. One 'Error' box is answered, the editor
// stays open until it is cancelled, and the main window stays mapped.
TEST_F(AdminCommandsTest, AKeywordFileThatCannotBeWrittenLeavesTheEditorOpen) {
  auto window = OpenUnlocked();
  std::vector<std::string> titles;
  test::AnswerMessageBoxes([&](const std::string& title, const std::string&) {
    titles.push_back(title);
    return ModalResult::OK;
  });
  std::filesystem::remove(dir_.File("sites.key"));
  std::filesystem::create_directory(dir_.File("sites.key"));
  EditKeywordsFromTheTabs(*window, [&](TFGetKey& editor) {
    editor.Picker().ActivateCell(1, 1);
    editor.BtnOk().clicked();
    ASSERT_TRUE(RunUntil([&] { return !titles.empty(); }));
    EXPECT_TRUE(editor.IsOpen());
    editor.BtnCancel().clicked();
  });
  test::ResetMessageBoxAnswers();
  EXPECT_EQ(titles, std::vector<std::string>{"Error"});
  EXPECT_TRUE(window->get_mapped());
}

// F9 opens the site list editor, titled with the full path of the current list.
TEST_F(AdminCommandsTest, F9OpensTheSiteListEditorOnTheCurrentList) {
  auto window = OpenUnlocked();
  WhileOpen<TFEdSite>([&] { Press(*window, GDK_KEY_F9, GdkModifierType(0)); },
                      [&](TFEdSite& editor) {
                        EXPECT_EQ(editor.get_title(), "Site list editor [" + dir_.File("sites.edn") + "]");
                        editor.QuitClick();
                      });
}

// Ctrl+click on a site opens the editor there; a row deleted and the editor closed without
// saving still leaves a sites grid that shows the rows it opens.
TEST_F(AdminCommandsTest, CtrlClickEditsTheSiteAndTheGridFollowsTheRows) {
  // Waits until the grid is realized, shows two rows and is tall enough, so the computed cell lies
  // on screen.
  auto window = OpenUnlocked();
  window->ShowSitesPanel();
  GridWidget& grid = window->SitesGrid();
  ASSERT_TRUE(RunUntil([&] {
    return grid.View().get_bin_window() && grid.ShownRows().size() == 2 && grid.View().get_allocated_height() > 48;
  }));
  // Row 1 of the view holds the Council record. The centre of its cell in column 1, in screen
  // coordinates, is where the ctrl-click lands.
  const int council = grid.ShownRows()[1];
  ASSERT_EQ(SiteList.Cell(SiteRecord::Name, council), "Council");
  Gdk::Rectangle cell;
  grid.View().get_cell_area(Gtk::TreeModel::Path(std::to_string(1)), *grid.View().get_column(1), cell);
  int x = 0, y = 0;
  grid.View().get_bin_window()->get_origin(x, y);
  // Message boxes answer Yes when their text mentions Delete and No otherwise.
  test::AnswerMessageBoxes([](const std::string&, const std::string& text) {
    return text.find("Delete") != std::string::npos ? ModalResult::Yes : ModalResult::No;
  });
  // The editor runs its own loop: a watch drives it from inside that loop once it shows.
  bool driven = false;
  // Polls every 50 ms because the editor's own loop blocks. Returning true keeps polling until the
  // editor shows, and false stops it. Once the editor shows, the watch checks the cursor is on
  // Council, deletes Town library and quits.
  auto watch = Glib::signal_timeout().connect(
      [&] {
        TFEdSite* editor = OpenWindowOf<TFEdSite>();
        if (!editor) return true;
        EXPECT_EQ(SiteList.Cell(SiteRecord::Name, editor->Grid().CursorRow()), "Council");
        for (int row = 1; row < SiteList.RowCount(); ++row)
          if (SiteList.Cell(SiteRecord::Name, row) == "Town library") editor->Grid().SelectRow(row, 0);
        editor->DeleteRowClick();
        editor->QuitClick();
        driven = true;
        return false;
      },
      50);
  const std::string at = std::to_string(x + cell.get_x() + cell.get_width() / 2) + " " +
                         std::to_string(y + cell.get_y() + cell.get_height() / 2);
  // --sync makes xdotool wait for the pointer to arrive before the ctrl-click.
  ASSERT_EQ(std::system(("xdotool mousemove --sync " + at + " keydown ctrl click 1 keyup ctrl").c_str()), 0);
  EXPECT_TRUE(RunUntil([&] { return driven; }));
  // Stops the watch in case the editor never showed and it is still polling.
  watch.disconnect();
  test::ResetMessageBoxAnswers();
  // The deleted Town library row leaves the grid, and Council is the only row shown.
  ASSERT_TRUE(RunUntil([&] { return grid.ShownRows().size() == 1; }));
  EXPECT_EQ(SiteList.Cell(SiteRecord::Name, grid.ShownRows()[0]), "Council");
}

}  // namespace
}  // namespace orbeta
