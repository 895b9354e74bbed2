/*
 * Tests the administrator's settings dialog model against a kiosk whose settings file and registry
 * live in a temporary folder. Each test writes a settings file and reads it into the shared
 * Settings through LoadKiosk. It then builds a SettingsModel on the same file and calls Load
 * before touching any box. Confirm writes the file, rereads it and hands the result to a fake
 * apply host. Free helpers the dialog relies on are checked table by table: enabling rules,
 * password refusals, extension normalising, and the follow-up that posts window messages and
 * relocks. Whole settings states are compared as DescribeSettings reports of name/value pairs.
 */
#include "admin/settings_model.h"

#include <gtest/gtest.h>

#include "app/admin_password.h"
#include "admin/options_sequence.h"
#include "admin/settings_texts.h"
#include "app/settings.h"
#include "app/settings_report.h"
#include "app/shared_state.h"
#include "app/window_messages.h"
#include "language/dictionary.h"
#include "lists/list_state.h"
#include "support/fake_settings_apply_host.h"
#include "support/test_support.h"

namespace orbeta {
namespace {

using test::ReadFile;
using test::ScopedEnv;
using test::TempDir;
using test::WriteFile;
using Report = std::vector<std::pair<std::string, std::string>>;

// A kiosk with its settings file and registry in a folder of its own, settings loaded.
class SettingsModelTest : public ::testing::Test {
 protected:
  // Members are built before this body runs, so the password is stored in the test folder's
  // registry that registry_ already points to. The shared state is reset first so that no settings
  // or paths remain from an earlier test.
  SettingsModelTest() {
    ResetSharedState();
    SettingsFile = dir_.File("Orbeta.ini");
    StoreAdminPassword("secret");
  }
  // Reads the file the way the kiosk does at start-up and returns the report of what the kiosk now
  // uses, for comparison with a report taken after Confirm.
  Report LoadKiosk(const std::string& text) {
    WriteFile(SettingsFile, text);
    ReadSettings(SettingsFile);
    return DescribeSettings(Settings);
  }
  // OK pressed with nothing changed: what the kiosk reads afterwards.
  Report ConfirmUnchanged() {
    // Builds a fresh model on each call, loads it from the file and confirms it with no edits, so
    // the report reflects only what Confirm wrote and reread.
    SettingsModel model(SettingsFile);
    model.Load();
    model.Confirm(host_);
    return DescribeSettings(Settings);
  }
  // dir_ must stay declared before registry_, because members are built in declaration order and
  // registry_ takes dir_.path().
  TempDir dir_;
  ScopedEnv registry_{"ORBETA_REGISTRY", dir_.path()};
  test::FakeSettingsApplyHost host_;
};

TEST_F(SettingsModelTest, OkWithoutChangesKeepsWhatTheKioskUses) {
  // Every key absent: the dialog shows what the kiosk uses, and writes it.
  Report before = LoadKiosk("; nothing set\n");
  Report after = ConfirmUnchanged();
  // "Return Home" and "Return Home Timer" exclude each other: the box loaded later wins.
  for (auto& [name, value] : before)
    if (name == "ReturnHome") value = "0";
  EXPECT_EQ(after, before);
  // The file had none of these four keys, yet Confirm must write each of them.
  const IniFile written(SettingsFile);
  for (const auto& [section, key] : {std::pair{"Security", "UseWhiteList"},
                                     {"Kiosk mode", "Automatic Login"},
                                     {"Security", "AvailableExtCount"},
                                     {"Navigator Params", "Clear Session"}})
    EXPECT_TRUE(written.Read(section, key)) << key << " not written";

  // The demo kiosk's file, and values the loader reads loosely.
  const std::string demo = ReadFile(std::string(ORBETA_SOURCE_DIR) + "/data/demo/Orbeta.ini");
  // The loose values are a count with trailing letters, "yes" for a flag, and a program list with
  // an empty name. Only the kiosk's reading must survive Confirm unchanged, not the text in the
  // file.
  before = LoadKiosk(demo +
                     "\n[Navigator Params]\nNB Lines=12abc\nToolbar=yes\n[Kiosk mode]\n"
                     "ProgramsToLaunched=Calc,/usr/bin/xcalc,,x.exe,Pad,/usr/bin/pad\n");
  EXPECT_EQ(ConfirmUnchanged(), before);
}

TEST_F(SettingsModelTest, EnablingFollowsTheBoxes) {
  struct Case {
    EnablingInput in;
    Enabling out;
  };
  // Each Enabling lists six flags in field order. Hiding the toolbar and tab bar clears the first
  // two, security off clears the third and fourth, and site control off clears only the fourth. A
  // remote sites file together with automatic login sets the last two.
  const Case cases[] = {
      {{}, {true, true, true, true, false, false}},
      {{.hideToolbar = true, .hideTabBar = true}, {false, false, true, true, false, false}},
      {{.securityOff = true}, {true, true, false, false, false, false}},
      {{.siteControlOff = true}, {true, true, true, false, false, false}},
      {{.remoteSitesFile = true, .automaticLogin = true}, {true, true, true, true, true, true}},
  };
  for (const Case& c : cases) EXPECT_EQ(ComputeEnabling(c.in), c.out);

  LoadKiosk("[Security]\nSecurity OFF=1\n[System]\nUse RemoteSitesFile=1\n");
  SettingsModel model(SettingsFile);
  int changes = 0;
  // The hook is set before Load, so the reactions that loading the boxes triggers are counted.
  model.OnEnablingChanged = [&] { ++changes; };
  model.Load();
  EXPECT_GT(changes, 0) << "loaded boxes ran no reaction";
  EXPECT_FALSE(model.CurrentEnabling().securityOptions);
  EXPECT_TRUE(model.CurrentEnabling().remoteUrls);
}

TEST_F(SettingsModelTest, ReturnHomeBoxesExcludeEachOther) {
  struct Case {
    const char* file;
    bool home, timer;
  };
  // With both keys set in the file, the timer box wins, because it is loaded later.
  const Case cases[] = {
      {"Return Home=1\nReturn Home Timer=0", true, false},
      {"Return Home=0\nReturn Home Timer=1", false, true},
      {"Return Home=1\nReturn Home Timer=1", false, true},
  };
  for (const Case& c : cases) {
    LoadKiosk(std::string("[Navigator Params]\n") + c.file + "\n");
    SettingsModel model(SettingsFile);
    model.Load();
    EXPECT_EQ(model.Flag("IniReturnHome").Checked(), c.home) << c.file;
    EXPECT_EQ(model.Flag("IniReturnHome2").Checked(), c.timer) << c.file;
    // Checking the first box must clear the timer box, whichever of them was checked before.
    model.Flag("IniReturnHome").SetChecked(true);
    EXPECT_FALSE(model.Flag("IniReturnHome2").Checked());
  }
}

TEST_F(SettingsModelTest, PasswordChecksComeInOrder) {
  const std::string accented = "caf\xC3\xA9", outside = "\xC4\x81";  // "café"; a-macron has no Windows-1252 byte
  struct Case {
    std::string password, confirm;
    int refusal;
  };
  // The order of the checks shows in the rows: two empty texts give the empty refusal, not a
  // mismatch. Length shares the untypable code: 255 characters pass and 256 are refused.
  const Case cases[] = {
      {"", "", text::kPasswordEmpty},
      {"abc", "abd", text::kPasswordMismatch},
      {"abc", "abc", 0},
      {accented, accented, 0},
      {outside, outside, text::kPasswordUntypable},
      {std::string(255, 'x'), std::string(255, 'x'), 0},
      {std::string(256, 'x'), std::string(256, 'x'), text::kPasswordUntypable},
  };
  for (const Case& c : cases) EXPECT_EQ(PasswordRefusal(c.password, c.confirm), c.refusal) << c.password;

  LoadKiosk("[Security]\nSecurity OFF=0\n");
  StoreAdminPassword("old");
  LoadAdminPassword();
  SettingsModel model(SettingsFile);
  // The model starts from the password loaded from the registry. PasswordEdited is false for that
  // text and true for another, and confirm starts empty.
  EXPECT_EQ(model.password, "old");
  EXPECT_FALSE(model.PasswordEdited("old"));
  EXPECT_TRUE(model.PasswordEdited("new"));
  EXPECT_EQ(model.confirm, "");
}

TEST_F(SettingsModelTest, ConfirmWritesReloadsLocksAndApplies) {
  LoadKiosk("[Navigator Params]\nCan Print=1\n[Security]\nSecurity OFF=0\n[URLS]\nhk2=16498\n");
  AdminMode = true;
  SettingsModel model(SettingsFile);
  model.Load();
  model.Flag("IniPrint").SetChecked(false);
  model.hotKeys[0] = HotKeyFieldCode(0x72, false, true, false);  // Ctrl+F3 gives F3 alone
  model.password = model.confirm = "abc";
  int applied = 0;
  test::FakeSettingsApplyHost host;
  host.onApplySettings = [&] { ++applied; };
  // A single Confirm writes Can Print=0, rereads Settings, stores the new password, leaves admin
  // mode and applies once through the host.
  model.Confirm(host);
  EXPECT_EQ(IniFile(SettingsFile).Read("Navigator Params", "Can Print"), "0");
  EXPECT_FALSE(Settings.CanPrint);
  // 114 is 0x72, the code given to HotKeyFieldCode.
  EXPECT_EQ(Settings.LinkHotKeys[0], 114);
  EXPECT_EQ(Settings.LinkHotKeys[1], 16498) << "a code with modifiers from the file is kept";
  EXPECT_EQ(AdminPassword, "abc");
  EXPECT_FALSE(AdminMode);
  EXPECT_EQ(applied, 1);

  // A failure while applying still applies the lock state, then goes on.
  AdminMode = true;
  int locked = 0;
  SettingsModel again(SettingsFile);
  again.Load();
  test::FakeSettingsApplyHost failing;
  // The exception reaches the test, but by then AdminMode is already false and the lock state has
  // been applied once.
  failing.onApplySettings = [] { throw std::runtime_error("not a picture"); };
  failing.onApplyLockState = [&] { ++locked; };
  EXPECT_THROW(again.Confirm(failing), std::runtime_error);
  EXPECT_FALSE(AdminMode);
  EXPECT_EQ(locked, 1);
}

TEST_F(SettingsModelTest, LanguageChoiceCountsAtOk) {
  LoadKiosk("[Language]\nLanguage=2\n");
  SettingsModel model(SettingsFile);
  model.Load();
  // The choice counts only at Confirm, which writes it to both Language and CurrentLanguage.
  model.chosenLanguage = 3;
  model.Confirm(host_);
  EXPECT_EQ(IniFile(SettingsFile).Read("Language", "Language"), "3");
  EXPECT_EQ(IniFile(SettingsFile).Read("Language", "CurrentLanguage"), "3");

  // The languages editor moved the language in use from 3 to 2: a choice made before is dropped.
  LoadKiosk("[Language]\nLanguage=3\nCurrentLanguage=3\n");
  SettingsModel moved(SettingsFile);
  moved.Load();
  moved.chosenLanguage = 1;
  // Setting Language to 2 makes it the language in use after the renumbering. The call then drops
  // the earlier choice of 1, so Confirm writes 2 to both keys.
  Settings.Language = 2;
  moved.LanguagesRenumbered(2, 2);
  moved.Confirm(host_);
  EXPECT_EQ(IniFile(SettingsFile).Read("Language", "Language"), "2");
  EXPECT_EQ(IniFile(SettingsFile).Read("Language", "CurrentLanguage"), "2");
}

// A "Language" the dictionary lacks (its language was deleted) gives way at OK to the
// language in use; one it has stays.
TEST_F(SettingsModelTest, OkStoresOnlyALanguageTheDictionaryHas) {
  // A dictionary of three languages, whatever an earlier test of this program left in it.
  Dictionary() = TDictionary();
  // The literal is split after \xE7 because a hex escape keeps taking hex digits, and the
  // following "a" would otherwise join it.
  Dictionary().AddEntry(1, {"Fran\xE7"
                            "ais",
                            "French", "Franz\xF6sisch"});
  ASSERT_EQ(Dictionary().LanguageCount(), 3);
  // 7 and 0 are not languages of this three-language dictionary, so they give way to the language
  // in use, 2. 3 stays.
  for (const auto& [file, expected] : {std::pair{"7", "2"}, std::pair{"3", "3"}, std::pair{"0", "2"}}) {
    LoadKiosk(std::string("[Language]\nLanguage=") + file + "\nCurrentLanguage=" + file + "\n");
    Settings.Language = 2;
    SettingsModel model(SettingsFile);
    model.Load();
    model.Confirm(host_);
    EXPECT_EQ(IniFile(SettingsFile).Read("Language", "Language"), expected) << file;
    EXPECT_EQ(IniFile(SettingsFile).Read("Language", "CurrentLanguage"), expected) << file;
  }
  // Emptied again so that later tests in this program don't inherit the three languages.
  Dictionary() = TDictionary();
}

// The shipped demo configuration carries every key the dialog writes, as the dialog writes
// it: OK without a change leaves the file byte for byte as it was.
TEST_F(SettingsModelTest, OkWithoutChangesLeavesTheDemoConfigurationAsShipped) {
  const std::string shipped = ReadFile(std::string(ORBETA_SOURCE_DIR) + "/data/demo/Orbeta.ini");
  LoadKiosk(shipped);
  ConfirmUnchanged();
  // The comparison is byte for byte, so any difference in key order, spelling or value text
  // between the demo file and what the dialog writes fails here.
  EXPECT_EQ(ReadFile(SettingsFile), shipped);
}

TEST_F(SettingsModelTest, ProgramListAddsAndRemoves) {
  LoadKiosk("[Kiosk mode]\n");
  SettingsModel model(SettingsFile);
  model.Load();
  EXPECT_EQ(model.AddProgram("", "/usr/bin/xcalc"), text::kEnterProgram);
  EXPECT_EQ(model.AddProgram("Calc,Pad", "/usr/bin/xcalc"), text::kProgramComma);
  EXPECT_EQ(model.AddProgram("Calc", "/usr/bin/x,calc"), text::kProgramComma);
  // Nineteen commas join twenty empty cells: none of the three refused adds stored anything.
  EXPECT_EQ(model.Programs().Joined(), std::string(19, ','));
  EXPECT_EQ(model.AddProgram("Calc", "/usr/bin/xcalc"), 0);
  EXPECT_EQ(model.currentProgramRow, 1);
  model.currentProgramRow = 8;  // the ninth row keeps the current row, as does the tenth
  EXPECT_EQ(model.AddProgram("Pad", "/usr/bin/pad"), 0);
  EXPECT_EQ(model.currentProgramRow, 8);
  model.RemoveProgram();
  model.password = model.confirm = "x";
  model.Confirm(host_);
  EXPECT_EQ(Settings.LaunchList[0].Name, "Calc");
  EXPECT_EQ(Settings.LaunchList[0].Path, "/usr/bin/xcalc");
  EXPECT_EQ(Settings.LaunchList[1].Name, "");
}

TEST_F(SettingsModelTest, ExtensionsAreACopyUntilOk) {
  struct Case {
    const char* typed;
    const char* added;
    int refusal;
  };
  // Input is trimmed and given a leading dot when it lacks one. Blank input after trimming is
  // refused as empty. A semicolon, which separates extensions in the file, is refused.
  const Case cases[] = {{"pdf", ".pdf", 0},
                        {".pdf", ".pdf", 0},
                        {"  pdf ", ".pdf", 0},
                        {"", "", text::kEnterExtension},
                        {"  ", "", text::kEnterExtension},
                        {"pdf;exe", "", text::kExtensionSeparator}};
  for (const Case& c : cases) {
    const ExtensionEntry entry = NormalizeExtension(c.typed);
    EXPECT_EQ(entry.text, c.added) << c.typed;
    EXPECT_EQ(entry.refusal, c.refusal) << c.typed;
  }

  LoadKiosk("[Security]\nAvailableExt=.pdf;.txt\nAvailableExtCount=2\nForbiddenExt=.exe\nForbiddenExtCount=1\n");
  ExtensionEditor editor(CurrentExtensionLists());
  // Trace: moving available row 0 sends .pdf to forbidden, giving {.exe, .pdf}. A move with no row
  // selected does nothing. MoveAll then gives available {.txt, .exe, .pdf}. Delete of row 1 drops
  // .exe, and .sh becomes the only forbidden entry, which is what Confirm later stores.
  editor.Move(ExtensionEditor::Available, 0);
  editor.Move(ExtensionEditor::Forbidden, std::nullopt);
  EXPECT_EQ(editor.Lists().forbidden, (std::vector<std::string>{".exe", ".pdf"}));
  editor.MoveAll(ExtensionEditor::Forbidden);
  editor.MoveAll(ExtensionEditor::Forbidden);  // nothing left to move
  EXPECT_EQ(editor.Lists().available, (std::vector<std::string>{".txt", ".exe", ".pdf"}));
  editor.Delete(ExtensionEditor::Available, 1);
  editor.Add(ExtensionEditor::Forbidden, ".sh");
  EXPECT_EQ(Settings.ForbiddenExt, std::vector<std::string>{".exe"}) << "the editor changed the running filter";

  SettingsModel model(SettingsFile);
  model.Load();
  model.SetExtensions(editor.Lists());
  model.password = model.confirm = "x";
  model.Confirm(host_);
  EXPECT_EQ(Settings.AvailableExt, (std::vector<std::string>{".txt", ".pdf"}));
  EXPECT_EQ(Settings.ForbiddenExt, std::vector<std::string>{".sh"});
  SettingsModel empty(SettingsFile);
  empty.Load();
  // Empty lists write a count of zero, and the kiosk then reads no allowed extension.
  empty.SetExtensions({});
  empty.password = empty.confirm = "x";
  empty.Confirm(host_);
  EXPECT_EQ(IniFile(SettingsFile).Read("Security", "AvailableExtCount"), "0");
  EXPECT_TRUE(Settings.AvailableExt.empty());
}

TEST_F(SettingsModelTest, FollowUpReloadsOrRefillsAndAlwaysLocks) {
  struct Case {
    bool keywords, sites, applied;
    std::vector<std::uint32_t> posted;
  };
  // Nothing changed and nothing applied posts nothing. An apply or a change of sites posts
  // WM_FILLGRID. A change of keywords posts WM_BUILDTABS in its place.
  const Case cases[] = {
      {false, false, false, {}},
      {false, false, true, {WM_FILLGRID}},
      {false, true, false, {WM_FILLGRID}},
      {true, true, true, {WM_BUILDTABS}},
  };
  for (const Case& c : cases) {
    // Cleared every round so that only the case's own flags decide what is posted.
    ListFilesChanged = false;
    KeywordsChanged = c.keywords;
    SitesChanged = c.sites;
    int menus = 0, locks = 0;
    test::FakeSettingsApplyHost host;
    host.onRebuildLaunchMenu = [&] { ++menus; };
    host.onApplyLockState = [&] { ++locks; };
    OptionsFollowUp(c.applied, host);
    const std::vector<std::uint32_t>& posted = host.posted;
    EXPECT_EQ(posted, c.posted);
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(locks, 1);
  }
  int locks = 0;
  test::FakeSettingsApplyHost failing;
  // The menu rebuild throws; the exception still leaves OptionsFollowUp, but only after the lock
  // state has been applied once.
  failing.onRebuildLaunchMenu = [] { throw std::runtime_error("menu"); };
  failing.onApplyLockState = [&] { ++locks; };
  EXPECT_THROW(OptionsFollowUp(false, failing), std::runtime_error);
  EXPECT_EQ(locks, 1);
}

}  // namespace
}  // namespace orbeta
