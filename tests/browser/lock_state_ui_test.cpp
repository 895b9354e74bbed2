// The main window's lock state on the desktop: the desktop lock engaged and released with it,
// the server's own keys out of the keymap while locked, keys reported from the whole session,
// and the screen saver answered by the active window.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "../../lib/dwlgina3/dwlgina3.h"
#include "app/admin_password.h"
#include "admin/lock_check.h"
#include "admin/password_dialog.h"
#include "language/dictionary.h"
#include "language/text_ids.h"
#include "ui/modal_dialog.h"
#include "browser/main_window_fixture.h"
#include "support/log_capture.h"
#include "platform/virtual_keys.h"

// Xlib defines macros that clash with gtkmm and GoogleTest names: it comes last.
#include <gdk/gdkx.h>
#include <X11/XF86keysym.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "support/x11_keymap.h"

namespace orbeta {
namespace {

class LockStateTest : public MainWindowTest {
 protected:
  void Lock() { settings_.replace(settings_.find("New Window=1"), 12, "New Window=0"); }
  void SetUnlockGesture(bool on) {
    settings_.replace(settings_.find("[Security]\r\n"), 12,
                      std::string("[Security]\r\nHotKey=") + (on ? "1" : "0") + "\r\n");
  }
  static bool AltTabTaken() { return wlIsKeyDisabled(vk::Tab, WL_ALT) != 0; }
};

TEST_F(LockStateTest, AKioskWhoseVisitorsMayQuitLeavesTheDesktopAlone) {
  auto window = Open();
  ASSERT_TRUE(window->DesktopLock().Loaded()) << "key reports come in every state";
  EXPECT_FALSE(wlIsItemDisabled(WL_ITEM_TASKBAR));
  EXPECT_FALSE(AltTabTaken());
}

TEST_F(LockStateTest, TheDesktopLockFollowsTheLockState) {
  Lock();
  auto window = Open();
  EXPECT_TRUE(AltTabTaken());
  EXPECT_TRUE(wlIsItemDisabled(WL_ITEM_TASKBAR));
  EXPECT_TRUE(wlIsKeyDisabled(vk::RButton, 0));
  AdminMode = true;
  window->ApplyLockState();
  EXPECT_FALSE(AltTabTaken());
  EXPECT_FALSE(wlIsItemDisabled(WL_ITEM_TASKBAR));
  AdminMode = false;
  window->ApplyLockState();
  EXPECT_TRUE(AltTabTaken());
}

// Locked, the keymap holds none of the keys on which the X server acts itself (console
// switching, ending the server), not even in a mapping another client changes meanwhile;
// unlocked, every key is as it was, or as the other client set it.
TEST_F(LockStateTest, TheServerKeysAreOutOfTheKeymapWhileLocked) {
  Display* display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
  const test::CoreKeymap core = test::ReadCoreKeymap(display);
  const std::map<int, std::string> xkb = test::XkbKeys(display);
  ASSERT_FALSE(test::ServerKeysIn(display).empty());
  const int f1 = XKeysymToKeycode(display, XK_F1);
  Lock();
  auto window = Open();
  EXPECT_EQ(test::ServerKeysIn(display), std::vector<std::string>{});
  AdminMode = true;
  window->ApplyLockState();
  EXPECT_EQ(test::ReadCoreKeymap(display), core);
  EXPECT_EQ(test::XkbKeys(display), xkb);

  AdminMode = false;
  window->ApplyLockState();
  EXPECT_EQ(test::ServerKeysIn(display), std::vector<std::string>{});
  const std::vector<KeySym> newF1 = {XK_F1, XK_F1, XK_F1, XK_F1, XF86XK_Switch_VT_1};
  test::SetKeycode(display, f1, newF1);
  ASSERT_FALSE(test::ServerKeysIn(display).empty());
  EXPECT_TRUE(RunUntil([&] { return test::ServerKeysIn(display).empty(); }));

  AdminMode = true;
  window->ApplyLockState();
  EXPECT_EQ(test::ReadCoreKeymap(display).at(f1), newF1);
  std::map<int, std::string> others = test::XkbKeys(display);
  others[f1] = xkb.at(f1);
  EXPECT_EQ(others, xkb);
  AdminMode = false;
}

// The unlock gesture opens administration without the password: a locked kiosk that has it on
// says so in its log at start.
TEST_F(LockStateTest, TheUnlockGestureIsNamedAtStartWhileLocked) {
  StoreAdminPassword("our own");
  const test::LogCapture log(G_LOG_LEVEL_WARNING);
  Lock();
  SetUnlockGesture(true);
  auto window = Open();
  EXPECT_EQ(log.lines, std::vector<std::string>{kHotKeyUnlockWarning});
}

// A kiosk never given a password of its own says so in its log at every start, and to the
// administrator who unlocks it, in the interface language, until the password is changed.
// The warning goes from the status bar with its cause: once the kiosk locks, or the password
// changed.
TEST_F(LockStateTest, TheDefaultPasswordIsNamedAtStartAndToTheAdministrator) {
  const test::LogCapture log(G_LOG_LEVEL_WARNING);
  Lock();
  SetUnlockGesture(false);
  auto window = Open();
  EXPECT_EQ(log.lines, std::vector<std::string>{kDefaultPasswordWarning});
  const std::string warning = Dictionary().GetText(text::kDefaultPasswordStatus);
  EXPECT_NE(window->StatusText(), warning) << "visitors are not told";

  AdminMode = true;
  window->ApplyLockState();
  EXPECT_EQ(window->StatusText(), warning);
  AdminMode = false;
  window->ApplyLockState();
  EXPECT_EQ(window->StatusText(), "") << "locked again";

  AdminMode = true;
  window->ApplyLockState();
  StoreAdminPassword("our own");
  LoadAdminPassword();
  window->ApplyLockState();
  EXPECT_EQ(window->StatusText(), "") << "the password changed";
  AdminMode = false;
  window->ApplyLockState();
}

// Picture files that are there but hold no picture: the kiosk reports them, goes on without
// them, and stays locked.
TEST_F(LockStateTest, PictureFilesThatAreNoPicturesLeaveTheKioskLocked) {
  WriteFile(dir_.File("pictos.bmp"), "not a picture");
  WriteFile(dir_.File("movie.bmp"), "not a picture either");
  const test::LogCapture log(G_LOG_LEVEL_WARNING);
  Lock();
  auto window = Open("[Navigator Design]\r\nPictosFileName=" + dir_.File("pictos.bmp") +
                     "\r\nMovie=" + dir_.File("movie.bmp") + "\r\n");
  EXPECT_FALSE(IsUnlocked());
  EXPECT_TRUE(AltTabTaken());
  // Each error names the setting and its file in the interface language, the reason after them.
  const auto mentions = [&](int setting, const std::string& file) {
    const std::string named =
        Dictionary().GetText(text::kPictureNotRead) + " " + Dictionary().GetText(setting) + " (" + file + "):\n";
    return std::any_of(log.lines.begin(), log.lines.end(),
                       [&](const std::string& line) { return line.find(named) == 0 && line.size() > named.size(); });
  };
  EXPECT_TRUE(mentions(text::kPictosFileSetting, dir_.File("pictos.bmp")));
  EXPECT_TRUE(mentions(text::kMovieSetting, dir_.File("movie.bmp")));
  EXPECT_TRUE(RunUntil([&] { return window->Browser().Location() == server_.Url("home.html"); }));
}

// F8 opens the password dialog while locked, although the Tools button that carries the menu
// is hidden then; F9 (the site list) stays off.
TEST_F(LockStateTest, F8OpensThePasswordDialogWhileLocked) {
  Lock();
  auto window = Open();
  ASSERT_FALSE(IsUnlocked());
  bool opened = false;
  Glib::signal_timeout().connect_once(
      [&] {
        opened = window->PasswordDialog() != nullptr;
        if (opened) window->PasswordDialog()->CancelBtnClick();
      },
      300);
  gtk_accel_groups_activate(G_OBJECT(window->gobj()), GDK_KEY_F8, GdkModifierType(0));
  EXPECT_TRUE(opened);
  EXPECT_FALSE(IsUnlocked());
}

// The administrator locks the kiosk again with F7 (the Tools menu's Lock): the desktop lock
// comes back with it. Locked, the key does nothing.
TEST_F(LockStateTest, F7LocksAnUnlockedKioskAgain) {
  Lock();
  auto window = Open();
  const auto captions = window->ToolsMenuCaptions();
  EXPECT_TRUE(std::any_of(captions.begin(), captions.end(), [](std::string caption) {
    std::erase(caption, '_');
    return caption == "Lock";
  }));
  const auto pressF7 = [&] { gtk_accel_groups_activate(G_OBJECT(window->gobj()), GDK_KEY_F7, GdkModifierType(0)); };
  AdminMode = true;
  window->ApplyLockState();
  ASSERT_FALSE(AltTabTaken());
  pressF7();
  EXPECT_FALSE(IsUnlocked());
  EXPECT_TRUE(AltTabTaken());
  EXPECT_FALSE(window->CommandEnabled("options"));
  EXPECT_FALSE(window->CommandEnabled("lock"));
  pressF7();
  EXPECT_FALSE(IsUnlocked());
}

// `orbeta-admin password set` while the kiosk runs: the next unlock attempt takes the new
// password and refuses the one the kiosk started with, which the log tells as a failed unlock.
TEST_F(LockStateTest, AnUnlockAttemptTakesThePasswordSetMeanwhile) {
  Lock();
  StoreAdminPassword("first one");
  auto window = Open();
  const test::CommandResult set = test::RunProgram("orbeta-admin", {"password", "set"}, "second one\n");
  ASSERT_EQ(set.exitCode, 0) << set.err;

  const test::LogCapture log(G_LOG_LEVEL_WARNING);
  const auto attempt = [&](const char* typed) {
    Glib::signal_timeout().connect(
        [&window, typed] {
          TPasswordDlg* dialog = window->PasswordDialog();
          if (!dialog || !dialog->IsOpen()) return true;
          dialog->Password().set_text(typed);
          dialog->OKBtnClick();
          return false;
        },
        50);
    window->passwordClick();
  };
  attempt("first one");
  EXPECT_FALSE(IsUnlocked());
  attempt("second one");
  EXPECT_TRUE(IsUnlocked());
  ASSERT_EQ(log.records.size(), 1u);
  EXPECT_EQ(log.records[0].Field("MESSAGE_ID"), MessageId(KioskEvent::UnlockFailed));
  AdminMode = false;
}

// The Tools menu's keys follow the lock state, not the state a command checks itself: F12
// (the tour) is taken but does nothing until the lock state is applied unlocked.
TEST_F(LockStateTest, ToolsKeysDoNothingWhileTheirCommandIsOff) {
  Lock();
  auto window = Open();
  const auto press = [&](guint key) {
    return gtk_accel_groups_activate(G_OBJECT(window->gobj()), key, GdkModifierType(0));
  };
  AdminMode = true;
  EXPECT_TRUE(press(GDK_KEY_F12)) << "the key is taken in every state";
  EXPECT_FALSE(window->DemoRunning());
  window->ApplyLockState();
  press(GDK_KEY_F12);
  EXPECT_TRUE(window->DemoRunning());
  press(GDK_KEY_F12);
  EXPECT_FALSE(window->DemoRunning());
  AdminMode = false;
}

// A link button's hot key typed anywhere in the session, here F3 sent through XTest, reaches
// the window through the desktop lock's key reports.
TEST_F(LockStateTest, AReportedHotKeyPressesItsLinkButton) {
  Lock();
  auto window = Open();
  ASSERT_TRUE(RunUntil([&] { return window->Browser().Location() == server_.Url("home.html"); }));
  Display* display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
  const KeyCode f3 = XKeysymToKeycode(display, XK_F3);
  XTestFakeKeyEvent(display, f3, True, CurrentTime);
  XTestFakeKeyEvent(display, f3, False, CurrentTime);
  XFlush(display);
  EXPECT_TRUE(RunUntil([&] { return window->Browser().Location() == server_.Url("page.html"); }));
}

TEST_F(LockStateTest, TheScreenSaverPassesTheMainWindowButNotThePasswordDialog) {
  settings_.replace(settings_.find("Return Home=0"), 13, "Return Home=1");
  Lock();
  auto window = Open();
  EXPECT_FALSE(window->ScreenSaverRequest()) << "the main window lets the saver start";
  bool dropped = false;
  Glib::signal_timeout().connect_once([&] { dropped = window->ScreenSaverRequest(); }, 300);
  window->passwordClick();  // returns once the request has closed the dialog
  EXPECT_TRUE(dropped);
  EXPECT_EQ(window->PasswordDialog(), nullptr);
  EXPECT_FALSE(AdminMode);
}

// An administrator called away: without input for the set minutes (10, shortened here), the
// administration window still open closes without saving and the kiosk locks again, saying so.
TEST_F(LockStateTest, AnAdministrationLeftAloneEndsByItself) {
  using namespace std::chrono_literals;
  Lock();
  auto window = Open();
  window->IdleWatch().SetMinuteLength(40ms);
  AdminMode = true;
  window->ApplyLockState();
  ASSERT_FALSE(AltTabTaken());
  ModalDialog dialog(*window);
  dialog.SetCloseDelay(20s);  // far later than the end of the administration
  const auto opened = std::chrono::steady_clock::now();
  EXPECT_EQ(dialog.ShowModal(), ModalResult::Cancel);
  EXPECT_LT(std::chrono::steady_clock::now() - opened, 10s);
  EXPECT_FALSE(AdminMode);
  EXPECT_TRUE(AltTabTaken());
  EXPECT_TRUE(window->FilterActive());
  EXPECT_EQ(window->StatusText(), Dictionary().GetText(text::kAdministrationEnded));
}

// Another client holds Alt+Tab, so the desktop lock cannot take it: the kiosk stays locked.
TEST_F(LockStateTest, AFailingDesktopLockLeavesTheKioskLocked) {
  Display* other = XOpenDisplay(nullptr);
  ASSERT_NE(other, nullptr);
  const KeyCode tab = XKeysymToKeycode(other, XK_Tab);
  for (const unsigned locks : {0u, unsigned{LockMask}, unsigned{Mod2Mask}, unsigned{LockMask | Mod2Mask}})
    XGrabKey(other, tab, Mod1Mask | locks, DefaultRootWindow(other), True, GrabModeAsync, GrabModeAsync);
  XSync(other, False);
  Lock();
  auto window = Open();
  EXPECT_TRUE(window->Browser().Locked());
  EXPECT_TRUE(window->FilterActive());
  EXPECT_TRUE(wlIsItemDisabled(WL_ITEM_TASKBAR)) << "the other switches are set all the same";
  XCloseDisplay(other);
}

}  // namespace
}  // namespace orbeta
