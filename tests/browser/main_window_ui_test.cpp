// The main window on Xvfb: a kiosk configuration in a folder of its own, pages from a local
// server, the real dictionary beside the program.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "app/admin_password.h"
#include "app/settings.h"
#include "browser/help_window.h"
#include "browser/main_window.h"
#include "browser/web_engine.h"
#include "language/dictionary.h"
#include "lists/keyword_list.h"
#include "lists/list_state.h"
#include "lists/site_list.h"
#include "browser/main_window_fixture.h"
#include "support/log_capture.h"
#include "support/message_boxes.h"
#include "navigation/argv_recorder.h"
#include "support/http_test_server.h"
#include "support/test_support.h"
#include "ui/modal_dialog.h"

// Xlib last: its macros clash with the names above.
#include <gdk/gdkx.h>

namespace orbeta {
namespace {

TEST_F(MainWindowTest, StartsWithTabsThenGoesHome) {
  auto window = Open();
  ASSERT_TRUE(RunUntil([&] { return window->Browser().Location() == server_.Url("home.html"); }));
  EXPECT_EQ(window->TabCaptions(), (std::vector<std::string>{Dictionary().GetText(133), "Culture", "Town"}));
  EXPECT_EQ(window->StatusIcon(), nsAllowed);
  EXPECT_EQ(window->get_title(), "Orbeta");
}

// The reason is shown in the status bar and told to the log, with the start and lock state.
TEST_F(MainWindowTest, RefusedNavigationShowsItsReason) {
  const test::LogCapture log(G_LOG_LEVEL_MESSAGE);
  auto window = Open();
  ASSERT_TRUE(RunUntil([&] { return window->Browser().Location() == server_.Url("home.html"); }));
  window->PendingUrl = "http://games.example/";
  window->NavigateTo();
  ASSERT_TRUE(RunUntil([&] { return window->StatusIcon() == nsRefused; }));
  EXPECT_EQ(window->StatusText(), "The domain games.example is not allowed");
  EXPECT_EQ(window->Browser().Location(), server_.Url("home.html")) << "the page on screen stays";
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{"kiosk started with the settings file " + dir_.File("Orbeta.ini"), "locked",
                                      "refused http://games.example/: The domain games.example is not allowed"}));
}

// With a view of its own, as in the test windows, or with the view the program makes at its
// start: the empty page that started the web process is in neither history.
TEST_F(MainWindowTest, LinkButtonsAndHistoryCommands) {
  for (const bool programStart : {false, true}) {
    SCOPED_TRACE(programStart ? "view made at the program's start" : "view of its own");
    if (programStart) browser::StartFirstWebProcess();
    auto window = Open();
    const auto shows = [&](const char* page) {
      return RunUntil(
          [&] { return window->Browser().Location() == server_.Url(page) && !window->Browser().IsLoading(); });
    };
    ASSERT_TRUE(shows("home.html"));
    EXPECT_FALSE(window->Browser().CanGoBack()) << "the empty page the web process started on is nobody's history";
    EXPECT_TRUE(window->BackEnabled()) << "an allowed navigation enables Back";
    EXPECT_FALSE(window->ForwardEnabled());
    window->LinkClick(0);
    ASSERT_TRUE(shows("page.html"));
    window->LinkClick(1);  // a button without address does nothing
    window->BackClick();
    ASSERT_TRUE(shows("home.html"));
    EXPECT_FALSE(window->Browser().CanGoBack());
    EXPECT_TRUE(window->ForwardEnabled());
    window->ForwardClick();
    ASSERT_TRUE(shows("page.html"));
    window->ForwardClick();  // no later page: the button goes off
    EXPECT_FALSE(window->ForwardEnabled());
  }
}

TEST_F(MainWindowTest, CategoryGridOpensASite) {
  auto window = Open();
  ASSERT_TRUE(RunUntil([&] { return window->TabCaptions().size() == 3; }));
  window->CategoryTabs().set_current_page(2);  // Town
  ASSERT_TRUE(RunUntil([&] { return window->SitesGrid().ShownRows().size() == 1; }));
  window->CategoryTabs().set_current_page(0);  // all sites
  ASSERT_TRUE(RunUntil([&] { return window->SitesGrid().ShownRows().size() == 2; }));
  window->ShowSitesPanel();
  EXPECT_TRUE(window->SitesPanelShown());
  window->OpenGridRow(window->SitesGrid().ShownRows()[0]);
  EXPECT_FALSE(window->SitesPanelShown());
  EXPECT_TRUE(RunUntil([&] { return window->Browser().Location() == server_.Url("home.html"); }));
}

// The panel folds once the pointer is away from the tabs and the panel, every time it is shown;
// with "TAB Auto" the tab bar is masked again.
TEST_F(MainWindowTest, SitesPanelFoldsAwayEveryTime) {
  settings_.replace(settings_.find("New Window=1"), 12, "New Window=1\r\nTAB Auto=1");
  auto window = Open();
  ASSERT_TRUE(RunUntil([&] { return window->TabCaptions().size() == 3; }));
  Display* display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
  for (int time = 0; time < 2; ++time) {
    window->ShowSitesPanel();
    ASSERT_TRUE(window->SitesPanelShown());
    XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, 700 + time, 700);
    XFlush(display);
    EXPECT_TRUE(RunUntil([&] { return !window->SitesPanelShown(); }, 5000)) << "time " << time;
    EXPECT_FALSE(window->CategoryTabs().get_visible());
  }
}

// Typed addresses: edited text is the pending address; each typed address goes to the top of
// the address bar's list, once; the list goes with the visitor's session.
TEST_F(MainWindowTest, TheAddressBarKeepsTheVisitorsTypedAddresses) {
  auto window = Open();
  ASSERT_TRUE(RunUntil([&] { return window->Browser().Location() == server_.Url("home.html"); }));
  Gtk::Entry& entry = *dynamic_cast<Gtk::Entry*>(window->AddressBar().get_child());
  const auto type = [&](const std::string& address) {
    entry.set_text(address);
    EXPECT_EQ(window->PendingUrl, address) << "edited text is the pending address";
    entry.activate();
  };
  type(server_.Url("page.html"));
  type("http://games.example/");
  type(server_.Url("page.html"));
  EXPECT_EQ(window->TypedAddresses(), (std::vector<Glib::ustring>{server_.Url("page.html"), "http://games.example/"}));
  ASSERT_TRUE(RunUntil([&] { return window->Browser().Location() == server_.Url("page.html"); }));
  EXPECT_EQ(window->AddressText(), server_.Url("page.html")) << "a page's own address is no edit";
  // A page that finishes while the visitor types leaves the text being typed alone.
  entry.grab_focus();
  entry.set_text("http://127.0");
  window->Browser().DocumentComplete();
  EXPECT_EQ(window->AddressText(), "http://127.0");

  window->PendingUrl.clear();
  window->ReturnHomeForInactivity();
  ASSERT_TRUE(RunUntil([&] { return window->Browser().Location() == server_.Url("home.html"); }));
  EXPECT_TRUE(window->TypedAddresses().empty());
}

// The grid starts with its design widths; the visitor's own are kept from one run to the next.
TEST_F(MainWindowTest, GridColumnWidthsAreKeptForTheUser) {
  {
    auto window = Open();
    ASSERT_TRUE(RunUntil([&] { return window->SitesGrid().ShownRows().size() == 2; }));
    for (const auto& [column, width] : {std::pair{0, 200}, {1, 200}, {2, 195}})
      EXPECT_EQ(window->SitesGrid().ColumnWidth(column), width) << "column " << column;
    window->SitesGrid().SetColumnWidth(0, 321);
  }
  auto window = Open();
  ASSERT_TRUE(RunUntil([&] { return window->SitesGrid().ShownRows().size() == 2; }));
  EXPECT_EQ(window->SitesGrid().ColumnWidth(0), 321);
}

// With "Use Grid Pictos" a site whose icon number is 5 or more shows that icon before its name.
TEST_F(MainWindowTest, SitesGridShowsSiteIconsWithGridPictos) {
  WriteFile(dir_.File("sites.edn"), test::ReadFile(dir_.File("sites.edn")) + "8,1,6\r\n8,2,4\r\n");
  auto window = Open("[Navigator Design]\r\nUse Grid Pictos=1\r\n");
  ASSERT_TRUE(RunUntil([&] { return window->SitesGrid().ShownRows().size() == 2; }));
  const auto icon = SiteList.Picture(SiteRecord::Name, 1);
  ASSERT_TRUE(icon.has_value());
  EXPECT_EQ(icon->image, 6);
  EXPECT_FALSE(SiteList.Picture(SiteRecord::Name, 2).has_value()) << "icons 0 to 4 have fixed uses";
}

TEST_F(MainWindowTest, TabsShowPicturesFromTheSettingsStrip) {
  // Eight 24-pixel pictures on magenta, which is the strip's transparent colour.
  auto strip = Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, false, 8, 8 * 24, 24);
  strip->fill(0xff00ffff);
  const std::string png = dir_.File("pictos.png");
  strip->save(png, "png");
  auto window = Open("[Navigator Design]\r\nUse Tab Pictos=1\r\nPictosFileName=" + png + "\r\n");
  ASSERT_TRUE(RunUntil([&] { return window->TabCaptions().size() == 3; }));
  EXPECT_EQ(window->TabCaptions()[1], "Culture");
  auto& tabs = window->CategoryTabs();
  auto* label = dynamic_cast<Gtk::Box*>(tabs.get_tab_label(*tabs.get_nth_page(0)));
  ASSERT_NE(label, nullptr);
  auto* picture = dynamic_cast<Gtk::Image*>(label->get_children().at(0));
  ASSERT_NE(picture, nullptr) << "the All tab shows picture 5 of the strip";
  EXPECT_EQ(picture->get_pixbuf()->get_width(), 24);
  EXPECT_TRUE(picture->get_pixbuf()->get_has_alpha());
}

// The colour of one point of the screen, as 0xRRGGBB.
guint32 ScreenColour(int x, int y) {
  GdkPixbuf* pixel = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), x, y, 1, 1);
  if (!pixel) return 0xFFFFFFFF;
  const guchar* rgb = gdk_pixbuf_get_pixels(pixel);
  const guint32 colour = (guint32{rgb[0]} << 16) | (guint32{rgb[1]} << 8) | rgb[2];
  g_object_unref(pixel);
  return colour;
}

// Where an administration window was over the page, the page shows again once it has closed.
TEST_F(MainWindowTest, ThePageShowsAgainWhereAClosedWindowWas) {
  server_.Serve("/green.html", HttpAnswer::Body("<html><body style='background:#00c000'></body></html>"));
  auto window = Open();
  ASSERT_TRUE(RunUntil([&] { return window->Browser().Location() == server_.Url("home.html"); }));
  window->PendingUrl = server_.Url("green.html");
  window->NavigateTo();
  int x = 0, y = 0;
  const auto pageCentre = [&] {
    auto& view = window->Browser().Widget();
    const Gtk::Allocation area = view.get_allocation();
    int left = 0, top = 0;
    view.get_window()->get_origin(left, top);
    x = left + area.get_x() + area.get_width() / 2;
    y = top + area.get_y() + area.get_height() / 2;
  };
  constexpr guint32 kGreen = 0x00C000;
  ASSERT_TRUE(RunUntil([&] {
    pageCentre();
    return ScreenColour(x, y) == kGreen;
  })) << std::hex
      << "0x" << ScreenColour(x, y) << " at " << std::dec << x << "," << y << " " << window->Browser().Location();
  ModalDialog dialog(*window);
  Gtk::Label filling("A window over the page");
  dialog.add(filling);
  dialog.set_default_size(300, 200);
  dialog.SetCloseDelay(std::chrono::seconds(10));  // a window that never covers the point
  dialog.show_all_children();
  bool covered = false;
  auto closer = Glib::signal_timeout().connect(
      [&] {
        covered = dialog.is_visible() && ScreenColour(x, y) != kGreen;
        if (covered) dialog.Close(ModalResult::OK);
        return !covered;
      },
      50);
  dialog.ShowModal();
  ASSERT_TRUE(covered);
  EXPECT_TRUE(RunUntil([&] { return ScreenColour(x, y) == kGreen; }, 5000))
      << std::hex << "0x" << ScreenColour(x, y) << " where the window was";
}

TEST_F(MainWindowTest, SettingsShapeTheWindow) {
  auto window = Open("[Navigator Params]\r\n");  // a second section of that name is ignored
  EXPECT_TRUE(window->StatusIcon() == nsAllowed);
  Settings.CanPrint = false;
  Settings.HideToolbar = true;
  window->ApplySettings();
  // The tool bar band is the first row of the window's box, under the pop-up layer, itself
  // under the layer of the return home's warning.
  auto* warningLayer = dynamic_cast<Gtk::Overlay*>(window->get_child());
  ASSERT_NE(warningLayer, nullptr);
  auto* layer = dynamic_cast<Gtk::Overlay*>(warningLayer->get_child());
  ASSERT_NE(layer, nullptr);
  auto* root = dynamic_cast<Gtk::Box*>(layer->get_child());
  ASSERT_NE(root, nullptr);
  EXPECT_FALSE(root->get_children()[0]->get_visible());
}

TEST_F(MainWindowTest, PrintsThePageWithoutADialogAfterTheNotice) {
  const std::string pdf = dir_.File("page.pdf");
  ScopedEnv printFile("ORBETA_PRINT_TO_FILE", pdf);
  auto window = Open();
  ASSERT_TRUE(RunUntil([&] { return window->Browser().Location() == server_.Url("home.html"); }));
  window->PrintClick();  // waits out the notice, the window staying alive meanwhile
  ASSERT_TRUE(RunUntil([&] { return std::filesystem::exists(pdf) && std::filesystem::file_size(pdf) > 0; }));
  EXPECT_EQ(test::ReadFile(pdf).substr(0, 5), "%PDF-");
}

TEST_F(MainWindowTest, HelpShowsOnlyWhileSecurityIsOff) {
  auto window = Open();
  window->ShowHelp(10);
  EXPECT_EQ(window->HelpWindow(), nullptr);
  Settings.SecurityOff = true;
  window->ApplySettings();  // security off also lets the help pages' file addresses through
  window->ShowHelp(10);
  ASSERT_NE(window->HelpWindow(), nullptr);
  auto* help = dynamic_cast<THelpWindow*>(window->HelpWindow());
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(RunUntil([&] { return help->Browser().Title() == "Orbeta help"; }));
}

// A visit log that cannot be written is shown (text 599) and waited on; the kiosk then closes.
TEST_F(MainWindowTest, AVisitLogThatCannotBeWrittenIsShownAtClosing) {
  namespace fs = std::filesystem;
  const std::string program = dir_.File("program");
  fs::create_directories(program + "/Orbeta.log");  // a folder where the log should be
  fs::create_symlink(std::string(ORBETA_BIN_DIR) + "/Orbeta.stm", program + "/Orbeta.stm");
  ScopedEnv home("ORBETA_HOME", program);
  settings_.replace(settings_.find("Return Home=0"), 13, "Return Home=1");
  auto window = Open();
  ASSERT_TRUE(RunUntil([&] { return window->get_visible(); }));
  std::string shown;
  test::AnswerMessageBoxes([&](const std::string&, const std::string& text) {
    shown = text;
    return ModalResult::OK;
  });
  window->close();
  EXPECT_TRUE(RunUntil([&] { return !window->get_visible() && !shown.empty(); }));
  test::ResetMessageBoxAnswers();
  EXPECT_EQ(shown, "The visit log cannot be written.");
}

// A close message from another process of the same user closes the kiosk whatever the lock;
// the window manager's close request stays refused while locked.
TEST_F(MainWindowTest, ClosesOnAMessageFromAnotherProcess) {
  for (const bool locked : {false, true}) {
    SCOPED_TRACE(locked ? "locked" : "unlocked");
    if (locked) settings_.replace(settings_.find("New Window=1"), 12, "New Window=0");
    auto window = Open();
    ASSERT_TRUE(RunUntil([&] { return window->get_visible(); }));
    if (locked) {
      window->close();
      RunUntil([] { return false; }, 200);
      EXPECT_TRUE(window->get_visible()) << "the window manager's close closed a locked kiosk";
    }
    const auto sent = test::RunProgram("orbeta-send", {"closemain"});
    EXPECT_EQ(sent.exitCode, 0) << sent.err;
    EXPECT_TRUE(RunUntil([&] { return !window->get_visible(); }));
  }
}

TEST_F(MainWindowTest, AutoNavigateIsTheAdministratorsSwitch) {
  auto window = Open();
  ASSERT_TRUE(RunUntil([&] { return window->Browser().Location() == server_.Url("home.html"); }));
  const std::string before = window->StatusText();
  window->AutoNavigate();  // locked: nothing happens, nothing shows
  EXPECT_FALSE(window->DemoRunning());
  EXPECT_EQ(window->StatusText(), before);
  AdminMode = true;
  window->AutoNavigate();
  EXPECT_TRUE(window->DemoRunning());
  EXPECT_EQ(window->StatusText(), "Demo ON");
  AdminMode = false;  // locking again does not stop the tour; only the command does
  EXPECT_TRUE(window->DemoRunning());
  AdminMode = true;
  window->AutoNavigate();
  EXPECT_FALSE(window->DemoRunning());
  EXPECT_EQ(window->StatusText(), "Demo OFF");
}

TEST_F(MainWindowTest, StopEndsALoadThatNeverAnswers) {
  server_.Serve("/never.html", HttpAnswer::Never());
  auto window = Open();
  ASSERT_TRUE(RunUntil([&] { return window->Browser().Location() == server_.Url("home.html"); }));
  window->PendingUrl = server_.Url("never.html");
  window->NavigateTo();
  ASSERT_TRUE(RunUntil([&] { return window->Browser().IsLoading(); }));
  window->StopClick();
  EXPECT_TRUE(RunUntil([&] { return !window->Browser().IsLoading(); }));
}

// At start-up the menu lists the programs that are there; rebuilt after the settings dialog,
// it lists every named program.
TEST_F(MainWindowTest, LauncherMenuListsTheKiosksPrograms) {
  const std::string present = dir_.File("present");
  WriteFile(present, "");
  settings_.replace(settings_.find("New Window=1"), 12, "New Window=1\r\nCan Launch Programs=1");
  auto window = Open("[Kiosk mode]\r\nProgramsToLaunched=Here," + present + ",Gone," + dir_.File("gone") + "\r\n");
  ASSERT_TRUE(RunUntil([&] { return !window->LaunchMenuCaptions().empty(); }));
  EXPECT_EQ(window->LaunchMenuCaptions(), (std::vector<std::string>{"Here"}));
  window->RebuildLaunchMenu();
  EXPECT_EQ(window->LaunchMenuCaptions(), (std::vector<std::string>{"Here", "Gone"}));
}

TEST_F(MainWindowTest, MinimisingIsUndoneWhileLocked) {
  settings_.replace(settings_.find("New Window=1"), 12, "New Window=0");
  auto window = Open();
  ASSERT_TRUE(RunUntil([&] { return window->get_mapped(); }));
  window->iconify();
  EXPECT_TRUE(RunUntil(
      [&] { return window->get_mapped() && !(window->get_window()->get_state() & Gdk::WINDOW_STATE_ICONIFIED); }));
}

TEST_F(MainWindowTest, MailButtonStartsTheMailProgram) {
  const std::string mailer = dir_.File("mailer");
  test::InstallArgvRecorder(mailer);
  ScopedEnv argvFile(test::kArgvFileVariable, dir_.File("argv"));
  settings_.replace(settings_.find("[System]\r\n"), 10, "[System]\r\nMailer=" + mailer + " --compose\r\n");
  auto window = Open();
  ASSERT_EQ(Settings.Mailer, mailer + " --compose");
  window->MailClick();
  const auto args = test::WaitForRecordedArgs(dir_.File("argv"));
  ASSERT_TRUE(args.has_value());
  EXPECT_NE(std::find(args->begin(), args->end(), "--compose"), args->end());
}

}  // namespace
}  // namespace orbeta
