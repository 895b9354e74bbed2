/*
 * Loads settings files written into a temporary Windows directory and checks the resulting
 * Settings, the shared change flags, the admin password and the Winlogon registry values. The
 * fixture resets shared state, installs a RecordingHost as the SettingsHost so timer, sampler and
 * quit requests can be read back, and stores an encrypted password under the current user's key.
 * WINDIR and ORBETA_REGISTRY point into the temporary directory, so the settings file and the
 * registry both resolve there. ReadSettings returns false for a missing file and throws on a
 * conversion error, keeping the keys it read before the failing one.
 */
#include "app/settings.h"

#include <gtest/gtest.h>

#include <map>

#include "app/admin_password.h"
#include "platform/crypt32.h"
#include "app/settings_report.h"
#include "app/shared_state.h"
#include "lists/list_state.h"
#include "platform/paths.h"
#include "support/test_support.h"

namespace orbeta {
namespace {

using test::ScopedEnv;
using test::TempDir;
using test::WriteFile;

// Records the last argument of each host callback instead of acting on it.
struct RecordingHost : SettingsHost {
  void RequestQuit(const std::string& file) override { quitFor = file; }
  void ConfigureReturnHomeTimer(std::int32_t ms, bool enabled) override {
    timerMs = ms;
    timerEnabled = enabled;
  }
  void EnableMouseSampler(bool enabled) override { samplerEnabled = enabled; }
  std::string quitFor;
  // Starts at -1 so a test can tell whether the timer was ever configured.
  std::int32_t timerMs = -1;
  bool timerEnabled = false;
  bool samplerEnabled = false;
};

// A kiosk machine: settings in a Windows directory of its own, a registry with a stored
// password, and the program state as at start.
class SettingsTest : public ::testing::Test {
 protected:
  // Members are built before this body runs, so the password lands in the redirected registry.
  // Shared state is reset before the host is installed.
  SettingsTest() {
    ResetSharedState();
    SetSettingsHost(&host_);
    StorePassword(Crypt32::Encrypt("secret"));
  }
  // Detaches the host so no later call reaches host_ after the fixture is destroyed.
  ~SettingsTest() override { SetSettingsHost(nullptr); }

  // Writes the 'Data' value under the current user's Orbeta key. An empty value counts as no
  // stored password, as the SecurityOff test shows.
  void StorePassword(const std::string& data) {
    reg::Key key;
    ASSERT_EQ(reg::Key::Open(reg::Root::CurrentUser, "Orbeta", true, key), reg::kSuccess);
    key.WriteString("Data", data);
  }
  // Returns nullopt when either the Winlogon key or the named value cannot be read, so a test can
  // tell a deleted value from an empty one.
  std::optional<std::string> Winlogon(const std::string& name) {
    reg::Key key;
    std::string value;
    if (reg::Key::Open(reg::Root::LocalMachine, kWinlogonKey, false, key) != reg::kSuccess ||
        key.ReadString(name, value) != reg::kSuccess)
      return std::nullopt;
    return value;
  }
  // Writes the settings file and loads it.
  void Load(const std::string& text) {
    WriteFile(file_, text);
    ASSERT_TRUE(ReadSettings(file_));
  }
  // DescribeSettings yields name/value pairs; a map lets tests look each one up by name.
  std::map<std::string, std::string> Described() {
    const auto lines = DescribeSettings(Settings);
    return {lines.begin(), lines.end()};
  }

  TempDir dir_;
  // WINDIR makes the settings file resolve inside the temporary directory, and ORBETA_REGISTRY
  // puts the registry at a 'registry' path there.
  ScopedEnv windir_{"WINDIR", dir_.path()};
  ScopedEnv registry_{"ORBETA_REGISTRY", dir_.File("registry")};
  std::string file_ = dir_.File("Orbeta.ini");
  RecordingHost host_;
};

// Only Toolbar is present, so every other setting shows its default. The remote URLs are checked
// only by their ending, and loading defaults does not mark the list files as changed.
TEST_F(SettingsTest, AbsentKeysTakeTheirDefaults) {
  Load("[Navigator Params]\nToolbar=1\n");
  const std::map<std::string, std::string> expected = {
      {"HideToolbar", "1"},
      {"HideStatusBar", "0"},
      {"HideTitleBar", "0"},
      {"HideUrlBar", "0"},
      {"HideTabBar", "0"},
      {"AutoHideTabs", "0"},
      {"CanPrint", "1"},
      {"CanMail", "1"},
      {"CanRefresh", "1"},
      {"ReturnHome", "1"},
      {"ReturnHomeTimer", "1"},
      {"UserCanQuit", "1"},
      {"MonitorPower", "0"},
      {"CanLogout", "0"},
      {"CanLaunchPrograms", "0"},
      {"ClearSession", "1"},
      {"ReturnHomeInterval", "60000"},
      {"CanBackForward", "1"},
      {"HideTypeColumn", "1"},
      {"HideNotesColumn", "0"},
      {"HideUrlColumn", "1"},
      {"UseButtons", "0"},
      {"VisibleLines", "9"},
      {"UseGridPictos", "0"},
      {"TabPosition", "1"},
      {"UseTabPictos", "0"},
      {"BackgroundFile", ""},
      {"MovieFile", ""},
      {"SiteControlOff", "1"},
      {"SecurityOff", "1"},
      {"UseMailTo", "1"},
      {"UseFtp", "1"},
      {"HotKeyUnlock", "1"},
      {"ValidateOnLine", "1"},
      {"UseWhiteList", "1"},
      {"AvailableExt", ".pdf;.doc;.xls;.ppt;.pps;.exe"},
      {"ForbiddenExt", ""},
      {"AllowOnlyAvailable", "0"},
      {"AdminIdleMinutes", "10"},
      {"ApplicationName", "Orbeta"},
      {"IconFile", ""},
      {"AutoSave", "0"},
      {"UseRemoteSitesFile", "0"},
      {"CurrentSiteFile", "Untitled.edn"},
      {"CurrentKeyFile", "Untitled.key"},
      {"Mailer", ""},
      {"UseSingleMailConfig", "1"},
      {"PictosFileName", ""},
      {"Language", "2"},
      {"LinkButtons[1].Name", ""},
      {"LinkHotKeys", "114;115;116;117;118"},
      {"HomePage", ""},
      {"UserCanChangeLanguage", "1"},
      {"KioskUserName", "orbeta"},
      {"KioskPassword", "tulmar"},
      {"AutomaticLogin", "0"},
      {"NoAltTab", "1"},
      {"NoTaskBar", "1"},
      {"NoTaskLinks", "1"},
      {"NoTaskTray", "1"},
      {"NoStartButton", "1"},
      {"NoDesktop", "1"},
      {"AppAsFront", "0"},
      {"LaunchList[1].Name", ""},
  };
  const auto described = Described();
  for (const auto& [name, value] : expected) EXPECT_EQ(described.at(name), value) << name;
  EXPECT_TRUE(described.at("RemoteSiteFileURL").ends_with("/orbeta/orbeta.edn"));
  EXPECT_TRUE(described.at("RemoteKeyFileURL").ends_with("/orbeta/orbeta.key"));
  EXPECT_FALSE(ListFilesChanged);
}

// Only the text '1' sets a flag, after spaces are trimmed; 'yes', 'true', a quoted ' 1', '01' and
// an empty value all read false. Section and key names match regardless of case.
TEST_F(SettingsTest, FlagsAreTrueOnlyForTheTextOne) {
  for (const char* text : {"yes", "true", "\" 1\"", "01", ""}) {
    Load(std::string("[Navigator Params]\nToolbar=") + text + "\n");
    EXPECT_FALSE(Settings.HideToolbar) << text;
  }
  Load("[navigator params]\nTOOLBAR = 1 \n");
  EXPECT_TRUE(Settings.HideToolbar);
}

// Minutes become milliseconds, so 2 gives 120000. The values 0, -3 and 40000 all give 300000, and
// text that is no number gives the 60000 default.
TEST_F(SettingsTest, ReturnHomeIntervalAndTimers) {
  struct Case {
    const char* minutes;
    std::int32_t ms;
  };
  for (const Case& c :
       {Case{"0", 300000}, Case{"-3", 300000}, Case{"40000", 300000}, Case{"2", 120000}, Case{"soon", 60000}}) {
    Load(std::string("[Navigator Params]\nReturn Home Minutes=") + c.minutes + "\n");
    EXPECT_EQ(Settings.ReturnHomeInterval, c.ms) << c.minutes;
    EXPECT_EQ(host_.timerMs, c.ms);
  }
  struct Timers {
    const char* returnHome;
    const char* periodic;
    bool timer;
    bool sampler;
  };
  // The timer is enabled when either Return Home or Return Home Timer is on, but the mouse sampler
  // is enabled only by Return Home.
  for (const Timers& t :
       {Timers{"1", "0", true, true}, Timers{"0", "1", true, false}, Timers{"0", "0", false, false}}) {
    Load(std::string("[Navigator Params]\nReturn Home=") + t.returnHome + "\nReturn Home Timer=" + t.periodic + "\n");
    EXPECT_EQ(host_.timerEnabled, t.timer);
    EXPECT_EQ(host_.samplerEnabled, t.sampler);
  }
}

// Integers are read loosely and kept in 8 bits, and every case fits the stored count being the
// read value plus one, modulo 256. '12 lines' reads 12 and is stored as 13, an empty value reads 0
// and becomes 1, and 255 becomes 0. Tab Position=0x101 (257) keeps its low byte, 1.
TEST_F(SettingsTest, LooseIntegersAreStoredIn8Bits) {
  Load("[Navigator Params]\nNB Lines=12 lines\nTAB Position=0x101\n");
  EXPECT_EQ(Settings.VisibleLines, 13);
  EXPECT_EQ(Settings.TabPosition, 1);
  Load("[Navigator Params]\nNB Lines=\n");
  EXPECT_EQ(Settings.VisibleLines, 1);
  Load("[Navigator Params]\nNB Lines=255\n");
  EXPECT_EQ(Settings.VisibleLines, 0);
  // The largest integer wraps like any other, with no overflow on the way.
  Load("[Navigator Params]\nNB Lines=2147483647\n");
  EXPECT_EQ(Settings.VisibleLines, 0);
  Load("[Navigator Params]\nNB Lines=-1\n");
  EXPECT_EQ(Settings.VisibleLines, 0);
}

// Each list is cut or padded to its count key: AvailableExtCount=2 drops '.c', and
// ForbiddenExtCount=3 pads '.x' with two empty entries.
TEST_F(SettingsTest, ExtensionListsHoldExactlyTheirCount) {
  Load("[Security]\nAvailableExt=.a;.b;.c\nAvailableExtCount=2\nForbiddenExt=.x\nForbiddenExtCount=3\n");
  EXPECT_EQ(Settings.AvailableExt, (std::vector<std::string>{".a", ".b"}));
  EXPECT_EQ(Settings.ForbiddenExt, (std::vector<std::string>{".x", "", ""}));
}

// A negative count throws std::range_error naming the key, and ApplicationName stays 'Before'
// because its key comes later in the file. A hot key that is no number throws
// std::invalid_argument quoting the key and its text. hk1 was already stored as 100, and the Blank
// home page after the bad key is never read.
TEST_F(SettingsTest, ConversionErrorsStopTheLoadAndLeaveLaterKeys) {
  Load("[System]\nApplication Name=Before\n");
  WriteFile(file_, "[Security]\nAvailableExtCount=-1\n[System]\nApplication Name=After\n");
  try {
    ReadSettings(file_);
    ADD_FAILURE() << "no error for a negative count";
  } catch (const std::range_error& error) {
    EXPECT_NE(std::string(error.what()).find("AvailableExtCount"), std::string::npos) << error.what();
  }
  EXPECT_EQ(Settings.ApplicationName, "Before");

  WriteFile(file_, "[URLS]\nhk1=100\nhk2=F3\nBlank=http://home/\n");
  try {
    ReadSettings(file_);
    ADD_FAILURE() << "no error for a hot key that is no number";
  } catch (const std::invalid_argument& error) {
    EXPECT_NE(std::string(error.what()).find("hk2: 'F3'"), std::string::npos) << error.what();
  }
  EXPECT_EQ(Settings.LinkHotKeys[0], 100);
  EXPECT_EQ(Settings.LinkHotKeys[1], 115);  // the value of the load before
  EXPECT_EQ(Settings.HomePage, "");
}

// A hot-key error leaves AutoAdminLogon unwritten, even with Automatic Login=1 in the file.
TEST_F(SettingsTest, HotKeyErrorWritesNoLogonValues) {
  WriteFile(file_, "[URLS]\nhk5=x\n[Kiosk mode]\nAutomatic Login=1\n");
  EXPECT_THROW(ReadSettings(file_), std::invalid_argument);
  EXPECT_EQ(Winlogon("AutoAdminLogon"), std::nullopt);
}

// ProgramsToLaunched goes through ParseProgramList, so the pair with no name is skipped and Pad
// takes slot 1. ButtonNN keys fill LinkButtons[NN-1], and hk3 accepts a hexadecimal key code.
TEST_F(SettingsTest, ProgramsAndLinkButtons) {
  Load(
      "[Kiosk mode]\nProgramsToLaunched=Calc,c:\\calc.exe,,x.exe,Pad,c:\\pad.exe\n"
      "[URLS]\nButton01 Name=Library\nButton01 URL=http://library/\nButton05 Name=Town\nhk3=0x75\n");
  EXPECT_EQ(Settings.LaunchList[0].Name, "Calc");
  EXPECT_EQ(Settings.LaunchList[1].Path, "c:\\pad.exe");
  EXPECT_EQ(Settings.LaunchList[2].Name, "");
  EXPECT_EQ(Settings.LinkButtons[0].URL, "http://library/");
  EXPECT_EQ(Settings.LinkButtons[4].Name, "Town");
  EXPECT_EQ(Settings.LinkHotKeys[2], 0x75);
}

// SiteFileName sets both list paths, the key file taking the site file's name with '.key'.
// ListFilesChanged is raised only when the name differs, and the comparison is case-sensitive, as
// 'School' shows.
TEST_F(SettingsTest, SiteFileNameNamesBothListsOnce) {
  Load("[System]\nSiteFileName=c:\\lists\\school.edn\n");
  EXPECT_EQ(CurrentSiteFile, "c:\\lists\\school.edn");
  EXPECT_EQ(CurrentKeyFile, "c:\\lists\\school.key");
  EXPECT_TRUE(ListFilesChanged);
  ListFilesChanged = false;
  Load("[System]\nSiteFileName=c:\\lists\\school.edn\n");
  EXPECT_FALSE(ListFilesChanged);
  Load("[System]\nSiteFileName=c:\\lists\\School.edn\n");
  EXPECT_TRUE(ListFilesChanged);
}

// Turning on tab pictos marks the keywords for rebuilding, and turning on grid pictos marks the
// sites; with both off neither is marked.
TEST_F(SettingsTest, PictoFlagsMarkWhatMustBeRebuilt) {
  Load("[Navigator Design]\nUse Tab Pictos=0\nUse Grid Pictos=0\n");
  EXPECT_FALSE(KeywordsChanged);
  EXPECT_FALSE(SitesChanged);
  Load("[Navigator design]\nUse Tab Pictos=1\nUse Grid Pictos=0\n");
  EXPECT_TRUE(KeywordsChanged);
  EXPECT_FALSE(SitesChanged);
  Load("[Navigator Design]\nUse Tab Pictos=1\nUse Grid Pictos=1\n");
  EXPECT_TRUE(SitesChanged);
}

// With a stored password, Security OFF switches to admin mode and loads the decrypted password.
// With an empty stored value, SecurityOff is forced back to false, admin mode stays off and
// AdminPassword falls back to 'tulmar'.
TEST_F(SettingsTest, SecurityOffUnlocksOnlyWithAStoredPassword) {
  Load("[Security]\nSecurity OFF=1\n");
  EXPECT_TRUE(Settings.SecurityOff);
  EXPECT_TRUE(AdminMode);
  EXPECT_EQ(AdminPassword, "secret");

  AdminMode = false;
  StorePassword("");
  Load("[Security]\nSecurity OFF=1\n");
  EXPECT_FALSE(Settings.SecurityOff);
  EXPECT_FALSE(AdminMode);
  EXPECT_EQ(AdminPassword, "tulmar");
}

// Automatic Login=1 writes AutoAdminLogon, the user name and the password, and AppAsFront makes
// the program's own path the Shell. Turning login off writes '0', deletes the two credentials and
// sets Shell to explorer.exe.
TEST_F(SettingsTest, WritesTheLogonValuesItImplies) {
  Load("[Kiosk mode]\nAutomatic Login=1\nUsername Kiosk=visitor\nPassword Kiosk=pw\nAppAsFront=1\n");
  EXPECT_EQ(Winlogon("AutoAdminLogon"), "1");
  EXPECT_EQ(Winlogon("DefaultUserName"), "visitor");
  EXPECT_EQ(Winlogon("DefaultPassword"), "pw");
  EXPECT_EQ(Winlogon("Shell"), ProgramPath());

  Load("[Kiosk mode]\nAutomatic Login=0\n");
  EXPECT_EQ(Winlogon("AutoAdminLogon"), "0");
  EXPECT_EQ(Winlogon("DefaultUserName"), std::nullopt);
  EXPECT_EQ(Winlogon("DefaultPassword"), std::nullopt);
  EXPECT_EQ(Winlogon("Shell"), "explorer.exe");
}

// A path under /proc cannot be written, yet the load completes without an error and applies the
// later URLS section.
TEST_F(SettingsTest, UnwritableRegistryIsIgnored) {
  ScopedEnv unwritable("ORBETA_REGISTRY", "/proc/orbeta-registry");
  Load("[Kiosk mode]\nAutomatic Login=1\n[URLS]\nBlank=http://home/\n");
  EXPECT_EQ(Settings.HomePage, "http://home/");
  EXPECT_TRUE(Settings.AutomaticLogin);
}

// A missing file returns false, asks the host to quit with the file's path, and leaves every
// setting as it was.
TEST_F(SettingsTest, MissingFileAsksToQuitAndChangesNothing) {
  Settings.ApplicationName = "kept";
  EXPECT_FALSE(ReadSettings(dir_.File("absent.ini")));
  EXPECT_EQ(host_.quitFor, dir_.File("absent.ini"));
  EXPECT_EQ(Settings.ApplicationName, "kept");
}

// GetSettingsFile finds the file despite its upper-case extension. ReadTitleBarFlag reads only
// Title Bar, so Toolbar stays false, and a missing file leaves the flag unchanged.
TEST_F(SettingsTest, SettingsFileAndTitleBarFlag) {
  WriteFile(dir_.File("orbeta.INI"), "[Navigator Params]\nTitle Bar=1\nToolbar=1\n");
  SettingsFile = GetSettingsFile();
  EXPECT_EQ(SettingsFile, dir_.File("orbeta.INI"));
  ReadTitleBarFlag(SettingsFile);
  EXPECT_TRUE(Settings.HideTitleBar);
  EXPECT_FALSE(Settings.HideToolbar);
  ReadTitleBarFlag(dir_.File("absent.ini"));
  EXPECT_TRUE(Settings.HideTitleBar);
}

}  // namespace
}  // namespace orbeta
