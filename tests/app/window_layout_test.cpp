/*
 * Checks the decisions drawn from a TSettings without building any window: which buttons and bars
 * ComputeWindowLayout shows, the status icon index, which system commands a locked kiosk drops,
 * how the command line names the list files, and which launch slots reach the menu. Defaults()
 * builds the base each test changes. The startup tests set the shared list globals themselves
 * before each call.
 */
#include "app/window_layout.h"

#include <gtest/gtest.h>

#include "app/startup.h"
#include "lists/list_state.h"

namespace orbeta {
namespace {

// Turns on the permissions a plain layout expects, so each test can switch off one at a time.
TSettings Defaults() {
  TSettings s;
  s.CanPrint = s.CanMail = s.CanRefresh = s.CanBackForward = s.UseMailTo = true;
  s.UserCanQuit = true;
  s.TabPosition = 1;
  return s;
}

// The Mail button hides when mail links are off, unless security is off.
TEST(WindowLayout, ButtonsFollowTheSettings) {
  TSettings s = Defaults();
  s.UseMailTo = false;
  EXPECT_FALSE(ComputeWindowLayout(s, {}).mailButton) << "mail links off hide the Mail button";
  s.SecurityOff = true;
  EXPECT_TRUE(ComputeWindowLayout(s, {}).mailButton) << "unless security is off";

  // Tool buttons are 55 wide; launching programs leaves that width, and only Logout widens them to
  // 70.
  EXPECT_EQ(ComputeWindowLayout(s, {}).toolButtonWidth, 55);
  s.CanLaunchPrograms = true;
  EXPECT_EQ(ComputeWindowLayout(s, {}).toolButtonWidth, 55) << "only Logout widens the buttons";
  s.CanLogout = true;
  EXPECT_EQ(ComputeWindowLayout(s, {}).toolButtonWidth, 70);
}

// The tab bar shows only when it is neither hidden nor auto-hidden. The mask strip appears only
// for auto-hide without hide, since hiding wins over both.
TEST(WindowLayout, TabsAndMaskStrip) {
  struct Case {
    bool hide, autoHide;
    bool tabs, mask;
  };
  for (const Case c : {Case{false, false, true, false}, Case{false, true, false, true}, Case{true, false, false, false},
                       Case{true, true, false, false}}) {
    TSettings s = Defaults();
    s.HideTabBar = c.hide;
    s.AutoHideTabs = c.autoHide;
    const WindowLayout layout = ComputeWindowLayout(s, {});
    EXPECT_EQ(layout.tabBar, c.tabs) << c.hide << c.autoHide;
    EXPECT_EQ(layout.maskStrip, c.mask) << c.hide << c.autoHide;
  }
  TSettings s = Defaults();
  s.TabPosition = 2;
  EXPECT_FALSE(ComputeWindowLayout(s, {}).tabsAtBottom);
}

// A button with a caption is enabled and uses its own index as its image, so the third gets 2. An
// empty caption gives image 5 and no hint.
TEST(WindowLayout, LinkButtonsWithACaptionAreEnabled) {
  const WindowLayout layout = ComputeWindowLayout(Defaults(), {"Library", "", "News", "", ""});
  EXPECT_TRUE(layout.linkButtons[0].enabled);
  EXPECT_EQ(layout.linkButtons[2].image, 2);
  EXPECT_FALSE(layout.linkButtons[1].enabled);
  EXPECT_EQ(layout.linkButtons[1].image, 5);
  EXPECT_FALSE(layout.linkButtons[1].showHint);
}

// Both flags true give 3, the second flag alone gives 2, and with both false a refused state gives
// 1 and an allowed state 0.
TEST(WindowLayout, StatusIcon) {
  EXPECT_EQ(StatusIconIndex(true, true, nsRefused), 3);
  EXPECT_EQ(StatusIconIndex(false, true, nsRefused), 2);
  EXPECT_EQ(StatusIconIndex(false, false, nsRefused), 1);
  EXPECT_EQ(StatusIconIndex(false, false, nsAllowed), 0);
}

// With UserCanQuit off, visitors lose close, move and the window commands but keep screen saving.
// Monitor power is dropped unless MonitorPower is set, and an administrator or SecurityOff lets
// the commands through.
TEST(WindowLayout, SystemCommandsOfALockedKiosk) {
  TSettings s = Defaults();
  EXPECT_FALSE(DropsSystemCommand(s, false, SystemCommand::kClose)) << "visitors may quit";
  s.UserCanQuit = false;
  EXPECT_TRUE(DropsSystemCommand(s, false, SystemCommand::kClose));
  EXPECT_TRUE(DropsSystemCommand(s, false, SystemCommand::kMove));
  EXPECT_TRUE(DropsWindowCommand(s, false));
  EXPECT_FALSE(DropsSystemCommand(s, false, SystemCommand::kScreenSave));
  EXPECT_TRUE(DropsSystemCommand(s, false, SystemCommand::kMonitorPower));
  s.MonitorPower = true;
  EXPECT_FALSE(DropsSystemCommand(s, false, SystemCommand::kMonitorPower));
  EXPECT_FALSE(DropsSystemCommand(s, true, SystemCommand::kMinimize)) << "administrator";
  EXPECT_FALSE(DropsWindowCommand(s, true));
  s.SecurityOff = true;
  EXPECT_FALSE(DropsSystemCommand(s, false, SystemCommand::kClose)) << "security off";
}

// The words 'kiosk' and 'kioskmode' leave the lists alone. Any other first argument becomes the
// site file, later arguments are ignored, and the key file name replaces the last four characters
// with '.key'.
TEST(Startup, CommandLineNamesTheLists) {
  for (const char* word : {"kiosk", "kioskmode"}) {
    CurrentSiteFile = "Untitled.edn";
    ListFilesChanged = false;
    ApplyCommandLine({word});
    EXPECT_EQ(CurrentSiteFile, "Untitled.edn");
    EXPECT_FALSE(ListFilesChanged);
  }
  ApplyCommandLine({"lists\\school.edn", "ignored"});
  EXPECT_EQ(CurrentSiteFile, "lists\\school.edn");
  EXPECT_EQ(CurrentKeyFile, "lists\\school.key");
  EXPECT_TRUE(ListFilesChanged);
  // A name of only two characters loses both, leaving just '.key'.
  ApplyCommandLine({"ab"});
  EXPECT_EQ(CurrentKeyFile, ".key");
}

// At start only a slot whose path names an existing file is listed, so B in slot 1 is the only
// entry.
TEST(Startup, LaunchMenuEntries) {
  Settings.LaunchList = ParseProgramList("A,,B,/bin/sh,Gone,/no/such/program");
  const auto atStart = LaunchMenuEntries(true);
  ASSERT_EQ(atStart.size(), 1u);
  EXPECT_EQ(atStart[0].slot, 1);
  EXPECT_EQ(atStart[0].name, "B");
  // Without the file test, two entries are listed.
  EXPECT_EQ(LaunchMenuEntries(false).size(), 2u) << "after the settings dialog, without the file test";
}

}  // namespace
}  // namespace orbeta
