// The settings dialog on the test X server, over a settings file and registry of its own.
#include "admin/settings_dialog.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <filesystem>
#include <set>

#include "app/admin_password.h"
#include "admin/extension_dialog.h"
#include "admin/settings_texts.h"
#include "app/settings.h"
#include "app/shared_state.h"
#include "app/window_messages.h"
#include "language/dictionary.h"
#include "language/language_list.h"
#include "language/text_ids.h"
#include "navigation/url_analysis.h"
#include "platform/codepage.h"
#include "platform/ini_file.h"
#include "support/fake_admin_host.h"
#include "ui/error_report.h"
#include "support/message_boxes.h"
#include "support/test_support.h"
#include "support/ui_pump.h"
#include "support/widget_search.h"

namespace orbeta {
namespace {

using namespace std::chrono_literals;
using test::FindButton;
using test::ReadFile;
using test::WhileOpen;
using test::WriteFile;

// Fixture for every test here: each test starts in dictionary language 2, with shared state reset,
// a settings file of its own in a temporary directory, admin password "secret", printing allowed,
// security on and admin mode on. The registry variable points at the same directory, so nothing
// outside it is touched.
class SettingsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The dictionary file is read only when the add-extension text has no index above zero, so a
    // dictionary loaded by an earlier test in the same process is reused.
    if (Dictionary().IndexOfNumber(text::kAddExtension) <= 0)
      Dictionary().LoadFromFile(std::string(ORBETA_BIN_DIR) + "/Orbeta.stm");
    // Tests that select language 3 select 2 again before ending, so the texts compared elsewhere
    // are built in language 2.
    Dictionary().SelectLanguage(2);
    ResetSharedState();
    // Set after the reset, so the path stays in force for everything that follows.
    SettingsFile = dir_.File("Orbeta.ini");
    StoreAdminPassword("secret");
    // Can Print=1 makes unchecking IniPrint a real change, and Security OFF=0 leaves the security
    // boxes enabled.
    Load("[Navigator Params]\nCan Print=1\n[Security]\nSecurity OFF=0\nSite Control OFF=0\n");
    // Starting in admin mode lets a test see OK lock the kiosk by AdminMode turning false.
    AdminMode = true;
  }
  // Removes the answerer, since it captures this fixture and would otherwise outlive it.
  void TearDown() override { test::AnswerMessageBoxes(nullptr); }
  // Writing and then reading keeps the in-memory Settings equal to the file the dialog starts
  // from.
  void Load(const std::string& text) {
    WriteFile(SettingsFile, text);
    ReadSettings(SettingsFile);
  }
  // Opens the dialog, runs `steps` once it shows, and gives how it closed.
  ModalResult Run(const std::function<void(Tfparams&)>& steps) {
    // The dialog lives on this stack frame, so it is destroyed when Run returns.
    Tfparams dialog(host_);
    // Queued on idle, the steps run inside ShowModal's own loop, after the dialog is up; they must
    // close it, by OK or Close, or ShowModal does not return until the dialog closes itself.
    Glib::signal_idle().connect_once([&] { steps(dialog); });
    return dialog.ShowModal();
  }
  Gtk::Window owner_;
  test::FakeAdminHost host_{owner_};
  test::TempDir dir_;
  test::ScopedEnv registry_{"ORBETA_REGISTRY", dir_.path()};
  std::vector<std::string> boxes_;
  // Every message box shown while this is set is answered with `answer` and leaves its text in
  // boxes_; the title is ignored.
  void CollectBoxes(ModalResult answer = ModalResult::OK) {
    test::AnswerMessageBoxes([this, answer](const std::string&, const std::string& text) {
      boxes_.push_back(text);
      return answer;
    });
  }
};

TEST_F(SettingsDialogTest, UncheckedPrintBoxIsWrittenAndApplied) {
  int applied = 0;
  host_.settings.onApplySettings = [&] { ++applied; };
  const ModalResult result = Run([](Tfparams& d) {
    // The dialog is expected to have eight pages.
    EXPECT_EQ(d.Pages().get_n_pages(), 8);
    d.WidgetAs<Gtk::CheckButton>("IniPrint").set_active(false);
    // Only the first line of a two-line home page is expected to reach Settings.HomePage.
    d.WidgetAs<Gtk::Entry>("blank").set_text("http://home/\nsecond line");
    d.btn_OkClick();
  });
  EXPECT_EQ(result, ModalResult::OK);
  EXPECT_EQ(IniFile(SettingsFile).Read("Navigator Params", "Can Print"), "0");
  EXPECT_FALSE(Settings.CanPrint);
  EXPECT_EQ(Settings.HomePage, "http://home/");
  EXPECT_FALSE(AdminMode) << "OK must lock the kiosk again";
  // Apply must run exactly once per OK.
  EXPECT_EQ(applied, 1);
}

// A file without either Return Home key: the boxes open as OK writes them, and the status line
// says what OK changed.
TEST_F(SettingsDialogTest, TheBoxesOpenAsOkWritesThemAndTheStatusSaysWhatChanged) {
  // The file names neither Return Home nor Return Home Timer.
  Load("[Navigator Params]\nCan Print=1\n[Security]\nSecurity OFF=0\nSite Control OFF=0\nValidateOnLine=1\n");
  Run([](Tfparams& d) {
    EXPECT_FALSE(d.WidgetAs<Gtk::CheckButton>("IniReturnHome").get_active());
    EXPECT_TRUE(d.WidgetAs<Gtk::CheckButton>("IniReturnHome2").get_active());
    d.btn_OkClick();
  });
  const IniFile written(SettingsFile);
  EXPECT_EQ(written.Read("Navigator Params", "Return Home"), "0");
  EXPECT_EQ(written.Read("Navigator Params", "Return Home Timer"), "1");
  ASSERT_FALSE(host_.statuses.empty());
  // Although the file lacked Return Home, the status reports it as going from 1 to 0, while Return
  // Home Timer written as 1 is not reported.
  EXPECT_EQ(host_.statuses.back(), "Settings saved; changed: Return Home: 1 -> 0");

  // Cleared so the second OK's status is the only one compared.
  host_.statuses.clear();
  // The file now holds just what OK writes, so a second OK with no edits reports nothing changed.
  Run([](Tfparams& d) { d.btn_OkClick(); });
  EXPECT_EQ(host_.statuses, std::vector<std::string>{"Settings saved; nothing changed."});
}

// Numbers come with arrows and their range; the settings kept apart from the other pages are
// on an Advanced page, bound like the others, with the remote lists' password masked.
TEST_F(SettingsDialogTest, NumbersKeepToTheirRangeAndTheAdvancedPageBindsTheKeptSettings) {
  // NB Lines=500 lies above the spin button's range, and ValidateOnLine=1 with UseWhiteList=1
  // fills the Advanced page.
  Load(
      "[Navigator Params]\nNB Lines=500\n[Security]\nSecurity OFF=0\nSite Control OFF=0\n"
      "ValidateOnLine=1\nUseWhiteList=1\n[System]\nDownload Password=s3cret\n");
  Run([](Tfparams& d) {
    auto& lines = d.WidgetAs<Gtk::SpinButton>("IniNBLines");
    // 500 is shown as 100, the top of the range, and 100 is what OK then writes.
    EXPECT_EQ(lines.get_value_as_int(), 100) << "shown beyond its range";
    auto& minutes = d.WidgetAs<Gtk::SpinButton>("ied_time");
    double low = 0, high = 0;
    minutes.get_range(low, high);
    EXPECT_EQ(high, 100);
    EXPECT_EQ(minutes.get_max_length(), 3);
    // A GTK spin button clamps to its adjustment, so 250 becomes 100, the upper bound just
    // checked, and Return Home Minutes is written as 100.
    minutes.set_value(250);
    EXPECT_FALSE(d.WidgetAs<Gtk::Entry>("iniDownloadPassword").get_visibility());
    EXPECT_TRUE(d.WidgetAs<Gtk::Widget>("GBOnlineValidation").get_visible());
    d.WidgetAs<Gtk::CheckButton>("Onlinevalidate").set_active(false);
    // Choosing the black list radio is expected to write UseWhiteList=0.
    d.WidgetAs<Gtk::RadioButton>("rdBlack").set_active(true);
    d.WidgetAs<Gtk::CheckButton>("iniUseProxy").set_active(true);
    d.WidgetAs<Gtk::SpinButton>("IniNavLevel").set_value(5);
    d.btn_OkClick();
  });
  const IniFile written(SettingsFile);
  EXPECT_EQ(written.Read("Navigator Params", "NB Lines"), "100");
  EXPECT_EQ(written.Read("Navigator Params", "Return Home Minutes"), "100");
  EXPECT_EQ(written.Read("Security", "ValidateOnLine"), "0");
  EXPECT_EQ(written.Read("Security", "UseWhiteList"), "0");
  EXPECT_EQ(written.Read("System", "Use Proxy"), "1");
  EXPECT_EQ(written.Read("URLS", "Maximum level of navigation"), "5");
  // The password is written back unchanged even though no step touched its field.
  EXPECT_EQ(written.Read("System", "Download Password"), "s3cret");
  ASSERT_FALSE(host_.statuses.empty());
  EXPECT_EQ(host_.statuses.back().find("s3cret"), std::string::npos) << "a password in the status line";
}

// Two refusals are tried in turn: a confirmation that differs by one letter, and a password left
// empty. Each must show its own warning, keep the dialog open, write nothing and leave the stored
// password as it was.
TEST_F(SettingsDialogTest, RefusedPasswordsWriteNothing) {
  const std::string before = ReadFile(SettingsFile);
  struct Case {
    const char* password;
    const char* confirm;
    int warning;
  };
  for (const Case& c : {Case{"abc", "abd", text::kPasswordMismatch}, Case{"", "", text::kPasswordEmpty}}) {
    // Cleared for each case so only that case's warning is compared.
    boxes_.clear();
    CollectBoxes();
    const ModalResult result = Run([&](Tfparams& d) {
      d.WidgetAs<Gtk::Entry>("password").set_text(c.password);
      // Checked for the empty password too, so the confirm field is expected to be enabled whether
      // or not a password was typed.
      EXPECT_TRUE(d.Widget("confirm").get_sensitive());
      d.WidgetAs<Gtk::Entry>("confirm").set_text(c.confirm);
      d.btn_OkClick();
      // OK did not close the dialog, so the test closes it with Cancel, which is the result
      // expected next.
      EXPECT_TRUE(d.IsOpen());
      d.Close(ModalResult::Cancel);
    });
    EXPECT_EQ(result, ModalResult::Cancel);
    EXPECT_EQ(boxes_, std::vector<std::string>{Cp1252ToUtf8(Dictionary().GetText(c.warning))});
    EXPECT_EQ(ReadFile(SettingsFile), before);
    EXPECT_EQ(AdminPassword, "secret");
  }
}

// A dialog left alone closes by itself after its close delay with Cancel, dropping any edit made
// before then.
TEST_F(SettingsDialogTest, ClosesByItselfWithoutSaving) {
  const std::string before = ReadFile(SettingsFile);
  Tfparams dialog(host_);
  dialog.SetCloseDelay(300ms);
  // The change comes first thing in the dialog's loop, well before its close delay.
  bool changed = false;
  // Connected before ShowModal at high priority, so it runs first once the modal loop starts, well
  // ahead of the 300 ms delay; returning false removes it after one run.
  auto change = Glib::signal_idle().connect(
      [&] {
        dialog.WidgetAs<Gtk::CheckButton>("IniPrint").set_active(false);
        changed = true;
        return false;
      },
      Glib::PRIORITY_HIGH);
  EXPECT_EQ(dialog.ShowModal(), ModalResult::Cancel);
  // The handler has already removed itself; disconnecting is only for the case where it never ran.
  change.disconnect();
  EXPECT_TRUE(changed);
  EXPECT_EQ(ReadFile(SettingsFile), before);
}

// The close comes without a word until its last seconds, which the dialog counts down.
TEST_F(SettingsDialogTest, CountsDownTheSecondsBeforeClosingByItself) {
  // With the default delay the countdown is hidden at first, and the dialog is closed at once.
  Run([](Tfparams& d) {
    EXPECT_FALSE(d.Countdown().get_visible());
    d.Close(ModalResult::Cancel);
  });
  Tfparams dialog(host_);
  // With 1.5 s in all, the expectation is that the countdown shows 2 s and then 1 s, with no 0 s
  // seen before the close.
  dialog.SetCloseDelay(1500ms);
  std::set<std::string> shown;
  // Polls the countdown every 20 ms for as long as the modal loop runs, collecting each distinct
  // text it shows.
  auto watch = Glib::signal_timeout().connect(
      [&] {
        if (dialog.Countdown().get_visible()) shown.insert(dialog.Countdown().get_text());
        return true;
      },
      20);
  EXPECT_EQ(dialog.ShowModal(), ModalResult::Cancel);
  watch.disconnect();
  const std::string text = Cp1252ToUtf8(Dictionary().GetText(text::kClosesWithoutSaving));
  EXPECT_EQ(shown, (std::set<std::string>{text + " 1 s", text + " 2 s"}));
}

// A link's hot key may be none that the kiosk answers itself and none that another link has:
// the field keeps its key and a box names the link, and OK refuses such a key from the file.
TEST_F(SettingsDialogTest, HotKeysTheKioskOrAnotherLinkUsesAreRefused) {
  CollectBoxes();
  Run([](Tfparams& d) {
    // Accepts is a callable that both decides and, on refusal, shows a box naming the link.
    HotKeyField& field = d.HotKey(2);  // link 3, F5 by default
    EXPECT_TRUE(static_cast<bool>(field.Accepts));
    for (const std::uint16_t key : {0x77, 0x78, 0x79, 114})  // F8, F9, F10, and F3 of link 1
      EXPECT_FALSE(field.Accepts(key)) << key;
    EXPECT_TRUE(field.Accepts(122));  // F11
    d.Close(ModalResult::Cancel);
  });
  const std::string kiosk = Cp1252ToUtf8(Dictionary().GetText(text::kKeyOfTheKiosk)) + " 3";
  const std::string link = Cp1252ToUtf8(Dictionary().GetText(text::kKeyOfAnotherLink)) + " 3";
  // Field index 2 is named as link 3 in its boxes: three keys of the kiosk, then the key link 1
  // already uses.
  EXPECT_EQ(boxes_, (std::vector<std::string>{kiosk, kiosk, kiosk, link}));

  // hk2 is set to 119, the 0x77 refused above, so the key comes from the file rather than the
  // field.
  Load("[Security]\nSecurity OFF=0\n[URLS]\nhk2=119\n");
  const std::string before = ReadFile(SettingsFile);
  boxes_.clear();
  Run([](Tfparams& d) {
    d.btn_OkClick();
    EXPECT_TRUE(d.IsOpen());
    d.Close(ModalResult::Cancel);
  });
  // From the file the link is named 2, and OK refuses without writing.
  EXPECT_EQ(boxes_, std::vector<std::string>{Cp1252ToUtf8(Dictionary().GetText(text::kKeyOfTheKiosk)) + " 2"});
  EXPECT_EQ(ReadFile(SettingsFile), before);
}

// The settings file is Windows-1252: an address keeps its international host in ASCII, and
// any other text it cannot hold is refused at OK with a box naming the field.
TEST_F(SettingsDialogTest, TextsTheFileCannotHoldAreRefusedAndAddressesKeptInAscii) {
  const std::string before = ReadFile(SettingsFile);
  CollectBoxes();
  Run([](Tfparams& d) {
    // The host here is non-ASCII; OK is expected to write it in its xn-- form.
    d.WidgetAs<Gtk::Entry>("blank").set_text(
        "http://\xD0\xBF\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x80.\xD1\x80\xD1\x84/");
    d.WidgetAs<Gtk::Entry>("IniEdit3").set_text("\xD0\x9D\xD0\xB0\xD0\xB7\xD0\xB0\xD0\xB4");  // Назад
    // The IniEdit3 text has characters Windows-1252 cannot hold, so the first OK is refused and
    // the dialog turns to the page holding that field.
    d.btn_OkClick();
    EXPECT_TRUE(d.IsOpen());
    EXPECT_EQ(d.Pages().get_current_page(), 2) << "the field is shown";
    d.WidgetAs<Gtk::Entry>("IniEdit3").set_text("Back");
    // With the text replaced, the second OK saves and closes; only one box was shown in all.
    d.btn_OkClick();
  });
  // The box joins the unstorable-characters text, dictionary text 476 and " 2".
  EXPECT_EQ(boxes_, std::vector<std::string>{Cp1252ToUtf8(Dictionary().GetText(text::kUnstorableCharacters)) + " " +
                                             Cp1252ToUtf8(Dictionary().GetText(476)) + " 2"});
  EXPECT_NE(ReadFile(SettingsFile), before);
  EXPECT_EQ(IniFile(SettingsFile).Read("URLS", "Blank"), "http://xn--e1afmkfd.xn--p1ai/");
  EXPECT_EQ(IniFile(SettingsFile).Read("URLS", "Button02 Name"), "Back");
}

// A settings file that cannot be written: the box says so in the interface language and names
// the file, with the system's reason after it; the dialog stays open with its edits.
TEST_F(SettingsDialogTest, AFileThatCannotBeWrittenIsNamedInTheInterfaceLanguage) {
  Dictionary().SelectLanguage(3);
  // The error box needs a parent window; it is cleared again after the run.
  SetErrorBoxParent(&owner_);
  CollectBoxes();
  Run([&](Tfparams& d) {
    d.WidgetAs<Gtk::CheckButton>("IniPrint").set_active(false);
    // A directory now stands at the settings path, so writing the file fails.
    std::filesystem::remove(SettingsFile);
    std::filesystem::create_directories(SettingsFile + "/in the way");
    Guarded([&] { d.btn_OkClick(); });  // as the OK button runs it
    // The box may appear only after control returns to the loop, so the loop is pumped until one
    // is collected.
    EXPECT_TRUE(test::PumpUntil([&] { return !boxes_.empty(); }));
    EXPECT_TRUE(d.IsOpen());
    EXPECT_FALSE(d.WidgetAs<Gtk::CheckButton>("IniPrint").get_active());
    d.Close(ModalResult::Cancel);
  });
  SetErrorBoxParent(nullptr);
  Dictionary().SelectLanguage(2);
  // Built after going back to language 2, yet it takes the entry's language 3 string directly, so
  // it is the text the box showed in language 3.
  const std::string named =
      Cp1252ToUtf8(Dictionary().EntryAt(Dictionary().IndexOfNumber(text::kSettingsNotWritten)).String(3)) + " " +
      SettingsFile + "\n";
  ASSERT_EQ(boxes_.size(), 1u);
  // The box must begin with the text, the path and a newline; rfind at position 0 tests for a
  // prefix.
  EXPECT_EQ(boxes_[0].rfind(named, 0), 0u) << boxes_[0];
  EXPECT_GT(boxes_[0].size(), named.size()) << "the system's reason follows";
  // Removes the directory left at the settings path.
  std::filesystem::remove_all(SettingsFile);
}

// Every page's tab shows an icon before its caption, and the minutes' unit is in the interface
// language.
TEST_F(SettingsDialogTest, TabsHaveIconsAndTheUnitIsTranslated) {
  Dictionary().SelectLanguage(3);
  Run([](Tfparams& d) {
    for (int page = 0; page < d.Pages().get_n_pages(); ++page) {
      // Each tab label is expected to be a Box whose first child is the icon.
      auto* tab = dynamic_cast<Gtk::Box*>(d.Pages().get_tab_label(*d.Pages().get_nth_page(page)));
      ASSERT_NE(tab, nullptr) << page;
      auto* icon = dynamic_cast<Gtk::Image*>(tab->get_children().front());
      ASSERT_NE(icon, nullptr) << page;
      EXPECT_FALSE(icon->property_icon_name().get_value().empty()) << page;
    }
    auto& minutes = d.WidgetAs<Gtk::Entry>("ied_time");
    auto* grid = dynamic_cast<Gtk::Grid*>(minutes.get_parent());
    ASSERT_NE(grid, nullptr);
    int row = 0;
    // The grid row is read from the top-attach child property of the C object.
    gtk_container_child_get(GTK_CONTAINER(grid->gobj()), GTK_WIDGET(minutes.gobj()), "top-attach", &row, nullptr);
    // The unit label is expected in column 2 of the minutes' row.
    auto* unit = dynamic_cast<Gtk::Label*>(grid->get_child_at(2, row));
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->get_text(), "Minuten");
    d.Close(ModalResult::Cancel);
  });
  Dictionary().SelectLanguage(2);
}

TEST_F(SettingsDialogTest, LoadedSecurityOffDisablesTheSecurityBoxes) {
  // With Security OFF=1 the security boxes load disabled; Automatic Login=0 is set for the
  // username field checked below.
  Load("[Security]\nSecurity OFF=1\n[Kiosk mode]\nAutomatic Login=0\n");
  Run([](Tfparams& d) {
    for (const char* name : {"IniMailTo", "IniFTP", "IniControlOFF", "IniHotKey", "ini_noalttab", "ini_nodesktop"})
      EXPECT_FALSE(d.Widget(name).get_sensitive()) << name;
    EXPECT_FALSE(d.Widget("ini_username").get_sensitive());
    // Unchecking Security OFF must enable the boxes at once, without waiting for OK.
    d.WidgetAs<Gtk::CheckButton>("IniSecurityOFF").set_active(false);
    EXPECT_TRUE(d.Widget("IniMailTo").get_sensitive());
    d.Close(ModalResult::Cancel);
  });
}

TEST_F(SettingsDialogTest, ProgramsAreAddedAndACommaIsRefused) {
  CollectBoxes();
  Run([](Tfparams& d) {
    // A name holding a comma is refused with a box and not added.
    d.WidgetAs<Gtk::Entry>("edt_exename").set_text("Calc,2");
    d.WidgetAs<Gtk::Entry>("edt_exepath").set_text("/usr/bin/xcalc");
    d.AddProgramClick();
    d.WidgetAs<Gtk::Entry>("edt_exename").set_text("Calc");
    // The path typed for the first attempt is still in its field and is used with the second name.
    d.AddProgramClick();
    d.btn_OkClick();
  });
  EXPECT_EQ(boxes_, std::vector<std::string>{Cp1252ToUtf8(Dictionary().GetText(text::kProgramComma))});
  // Calc at index 0 shows that the refused name never reached the list.
  EXPECT_EQ(Settings.LaunchList[0].Name, "Calc");
  EXPECT_EQ(Settings.LaunchList[0].Path, "/usr/bin/xcalc");
}

TEST_F(SettingsDialogTest, FailingApplyStillLocksAndFollowUpRuns) {
  int locked = 0, menus = 0;
  // Apply throws, so OK fails partway through.
  host_.settings.onApplySettings = [] { throw std::runtime_error("not a picture"); };
  host_.settings.onApplyLockState = [&] { ++locked; };
  host_.settings.onRebuildLaunchMenu = [&] { ++menus; };
  // A reference, so it sees every post made during the run.
  const std::vector<std::uint32_t>& posted = host_.settings.posted;
  bool failed = false;
  // RunOptionsDialog creates the dialog itself, so the idle handler finds it among the toplevel
  // windows and presses OK there, catching the exception that OK lets through.
  Glib::signal_idle().connect_once([&failed] {
    for (Gtk::Window* window : Gtk::Window::list_toplevels())
      if (auto* dialog = dynamic_cast<Tfparams*>(window)) try {
          dialog->btn_OkClick();
        } catch (const std::runtime_error&) {
          failed = true;
        }
  });
  // Even though apply failed, OK is expected to have left admin mode, applied the lock state at
  // least once, rebuilt the launch menu once and posted only WM_FILLGRID.
  RunOptionsDialog(host_);
  EXPECT_TRUE(failed);
  EXPECT_FALSE(AdminMode);
  EXPECT_GE(locked, 1);
  EXPECT_EQ(menus, 1);
  EXPECT_EQ(posted, std::vector<std::uint32_t>{WM_FILLGRID}) << "the sort of the apply moved the grid's rows";
}

TEST_F(SettingsDialogTest, TheLanguageChosenCountsAtOkWithoutLeavingTheList) {
  Load("[Language]\nLanguage=2\nCurrentLanguage=2\n");
  Run([](Tfparams& d) {
    auto& list = d.WidgetAs<TWsListBox>("SLanguages");
    EXPECT_EQ(list.SelectedLanguage(), 2);
    // Page 5 is shown with the list focused, so the choice is made without focus ever leaving the
    // list.
    d.Pages().set_current_page(5);
    list.grab_focus();
    list.SetSelectedLanguage(3);
    d.btn_OkClick();
  });
  EXPECT_EQ(IniFile(SettingsFile).Read("Language", "Language"), "3");
  // Both language keys take the choice made at OK.
  EXPECT_EQ(IniFile(SettingsFile).Read("Language", "CurrentLanguage"), "3");
}

// The settings file found under another case is the file written; no second file appears.
TEST_F(SettingsDialogTest, ASettingsFileInAnotherCaseIsTheFileWritten) {
  // Only an upper-case name is left, so the file must be found regardless of case.
  std::filesystem::remove(SettingsFile);
  const std::string upper = dir_.File("ORBETA.INI");
  WriteFile(upper, "[Navigator Params]\nCan Print=1\n[Security]\nSecurity OFF=0\n");
  // GetSettingsFile looks in the directory named by WINDIR, which is pointed at the temporary
  // directory for this test only.
  test::ScopedEnv windir("WINDIR", dir_.path());
  SettingsFile = GetSettingsFile();
  ReadSettings(SettingsFile);
  Run([](Tfparams& d) {
    d.WidgetAs<Gtk::CheckButton>("IniPrint").set_active(false);
    d.btn_OkClick();
  });
  EXPECT_EQ(IniFile(upper).Read("Navigator Params", "Can Print"), "0");
  std::vector<std::string> settingsFiles;
  for (const auto& file : std::filesystem::directory_iterator(dir_.path()))
    if (Glib::ustring(file.path().extension().string()).lowercase() == ".ini")
      settingsFiles.push_back(file.path().filename().string());
  EXPECT_EQ(settingsFiles, std::vector<std::string>{"ORBETA.INI"});
  EXPECT_FALSE(Settings.CanPrint);
}

// The extension dialog, driven by its buttons: an extension added goes to the end of the list
// that OK writes; one holding the list's separator is refused; the settings dialog's Cancel
// drops what the extension dialog did.
class SettingsExtensionsTest : public SettingsDialogTest {
 protected:
  void SetUp() override {
    SettingsDialogTest::SetUp();
    // Only .txt and .doc are allowed and .exe is forbidden, so at first a .pdf address counts as
    // refused and a .txt one does not.
    Load(
        "[Security]\nSecurity OFF=0\nAvailableExt=.txt;.doc\nAvailableExtCount=2\nForbiddenExt=.exe\n"
        "ForbiddenExtCount=1\nAllowOnlyAvailable=1\n");
  }
  static Gtk::Button& Button(Gtk::Window& window, int text) {
    // Finds the button by its dictionary caption in plain form and throws when none matches, so a
    // missing button fails the test instead of dereferencing null.
    Gtk::Button* button = FindButton(window, test::PlainCaption(Cp1252ToUtf8(Dictionary().GetText(text))));
    if (!button) throw std::runtime_error("no button " + std::to_string(text));
    return *button;
  }
  // Types `typed` into the add dialog of the available list and presses its OK.
  static void AddAvailable(TF_ExtMgt& extensions, const std::string& typed, bool stays = false) {
    // The button with dictionary text 202 opens the add dialog; WhileOpen gives whether that
    // dialog was seen open while the second step ran.
    EXPECT_TRUE(WhileOpen<TF_AddExt>([&] { Button(extensions, 202).clicked(); },
                                     [&](TF_AddExt& ask) {
                                       ask.Entry().set_text(typed);
                                       Button(ask, text::kOk).clicked();
                                       // When a refusal is expected, the add dialog must still be
                                       // open after its OK and is then cancelled.
                                       if (stays) {
                                         EXPECT_TRUE(ask.IsOpen());
                                         Button(ask, text::kCancel).clicked();
                                       }
                                     }));
  }
  void EditThenPress(Tfparams& d, const std::string& typed, int settingsButton) {
    EXPECT_TRUE(WhileOpen<TF_ExtMgt>([&] { d.WidgetAs<Gtk::Button>("bbt_ext_mgt").clicked(); },
                                     [&](TF_ExtMgt& extensions) {
                                       AddAvailable(extensions, typed);
                                       Button(extensions, text::kOk).clicked();
                                     }));
    // OK writes and applies the extension list; Cancel must drop what the extension dialog's OK
    // kept.
    if (settingsButton == text::kOk)
      d.btn_OkClick();
    else
      d.Close(ModalResult::Cancel);
  }
};

TEST_F(SettingsExtensionsTest, AnAddedExtensionIsWrittenAtOk) {
  EXPECT_TRUE(HasRefusedFileType("http://host/notice.pdf"));
  // " pdf " with spaces is expected at the end of the list as ".pdf".
  Run([&](Tfparams& d) { EditThenPress(d, " pdf ", text::kOk); });
  EXPECT_EQ(IniFile(SettingsFile).Read("Security", "AvailableExt"), ".txt;.doc;.pdf");
  EXPECT_EQ(IniFile(SettingsFile).Read("Security", "AvailableExtCount"), "3");
  // After OK the .pdf address is no longer refused, without reading the file again.
  EXPECT_FALSE(HasRefusedFileType("http://host/notice.pdf"));
}

TEST_F(SettingsExtensionsTest, CancelOfTheSettingsDropsTheAddedExtension) {
  const std::string before = ReadFile(SettingsFile);
  Run([&](Tfparams& d) { EditThenPress(d, "pdf", text::kCancel); });
  EXPECT_EQ(ReadFile(SettingsFile), before);
  // After Cancel the allowed list is unchanged in memory too: .pdf is still refused and .txt still
  // allowed.
  EXPECT_TRUE(HasRefusedFileType("http://host/notice.pdf"));
  EXPECT_FALSE(HasRefusedFileType("http://host/notes.txt"));
}

TEST_F(SettingsExtensionsTest, AnExtensionHoldingTheSeparatorIsRefused) {
  CollectBoxes();
  Run([&](Tfparams& d) {
    EXPECT_TRUE(WhileOpen<TF_ExtMgt>(
        [&] { d.WidgetAs<Gtk::Button>("bbt_ext_mgt").clicked(); },
        [&](TF_ExtMgt& extensions) {
          // The separator inside "pdf;exe" is refused at the add dialog's OK, which stays open.
          AddAvailable(extensions, "pdf;exe", true);
          // The list holds only the two extensions it was loaded with.
          EXPECT_EQ(extensions.Editor().Lists().available, (std::vector<std::string>{".txt", ".doc"}));
          Button(extensions, text::kOk).clicked();
        }));
    d.btn_OkClick();
  });
  // Only one box was shown, at the add dialog, and the list is written back unchanged.
  EXPECT_EQ(boxes_, std::vector<std::string>{Cp1252ToUtf8(Dictionary().GetText(text::kExtensionSeparator))});
  EXPECT_EQ(IniFile(SettingsFile).Read("Security", "AvailableExt"), ".txt;.doc");
}

}  // namespace
}  // namespace orbeta
