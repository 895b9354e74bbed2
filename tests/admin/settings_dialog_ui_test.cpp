// The settings dialog on the test X server, over a settings file and registry of its own.
#include "admin/settings_dialog.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <filesystem>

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

class SettingsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Dictionary().IndexOfNumber(text::kAddExtension) <= 0)
      Dictionary().LoadFromFile(std::string(ORBETA_BIN_DIR) + "/Orbeta.stm");
    Dictionary().SelectLanguage(2);
    ResetSharedState();
    SettingsFile = dir_.File("Orbeta.ini");
    StoreAdminPassword("secret");
    Load("[Navigator Params]\nCan Print=1\n[Security]\nSecurity OFF=0\nSite Control OFF=0\n");
    AdminMode = true;
  }
  void TearDown() override { test::AnswerMessageBoxes(nullptr); }
  void Load(const std::string& text) {
    WriteFile(SettingsFile, text);
    ReadSettings(SettingsFile);
  }
  // Opens the dialog, runs `steps` once it shows, and gives how it closed.
  ModalResult Run(const std::function<void(Tfparams&)>& steps) {
    Tfparams dialog(host_);
    Glib::signal_idle().connect_once([&] { steps(dialog); });
    return dialog.ShowModal();
  }
  Gtk::Window owner_;
  test::FakeAdminHost host_{owner_};
  test::TempDir dir_;
  test::ScopedEnv registry_{"ORBETA_REGISTRY", dir_.path()};
  std::vector<std::string> boxes_;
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
    EXPECT_EQ(d.Pages().get_n_pages(), 8);
    d.WidgetAs<Gtk::CheckButton>("IniPrint").set_active(false);
    d.WidgetAs<Gtk::Entry>("blank").set_text("http://home/\nsecond line");
    d.btn_OkClick();
  });
  EXPECT_EQ(result, ModalResult::OK);
  EXPECT_EQ(IniFile(SettingsFile).Read("Navigator Params", "Can Print"), "0");
  EXPECT_FALSE(Settings.CanPrint);
  EXPECT_EQ(Settings.HomePage, "http://home/");
  EXPECT_FALSE(AdminMode) << "OK must lock the kiosk again";
  EXPECT_EQ(applied, 1);
}

// A file without either Return Home key: the boxes open as OK writes them, and the status line
// says what OK changed.
TEST_F(SettingsDialogTest, TheBoxesOpenAsOkWritesThemAndTheStatusSaysWhatChanged) {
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
  EXPECT_EQ(host_.statuses.back(), "Settings saved; changed: Return Home: 1 -> 0");

  host_.statuses.clear();
  Run([](Tfparams& d) { d.btn_OkClick(); });
  EXPECT_EQ(host_.statuses, std::vector<std::string>{"Settings saved; nothing changed."});
}

// Numbers come with arrows and their range; the settings kept apart from the other pages are
// on an Advanced page, bound like the others, with the remote lists' password masked.
TEST_F(SettingsDialogTest, NumbersKeepToTheirRangeAndTheAdvancedPageBindsTheKeptSettings) {
  Load(
      "[Navigator Params]\nNB Lines=500\n[Security]\nSecurity OFF=0\nSite Control OFF=0\n"
      "ValidateOnLine=1\nUseWhiteList=1\n[System]\nDownload Password=s3cret\n");
  Run([](Tfparams& d) {
    auto& lines = d.WidgetAs<Gtk::SpinButton>("IniNBLines");
    EXPECT_EQ(lines.get_value_as_int(), 100) << "shown beyond its range";
    auto& minutes = d.WidgetAs<Gtk::SpinButton>("ied_time");
    double low = 0, high = 0;
    minutes.get_range(low, high);
    EXPECT_EQ(high, 100);
    EXPECT_EQ(minutes.get_max_length(), 3);
    minutes.set_value(250);
    EXPECT_FALSE(d.WidgetAs<Gtk::Entry>("iniDownloadPassword").get_visibility());
    EXPECT_TRUE(d.WidgetAs<Gtk::Widget>("GBOnlineValidation").get_visible());
    d.WidgetAs<Gtk::CheckButton>("Onlinevalidate").set_active(false);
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
  EXPECT_EQ(written.Read("System", "Download Password"), "s3cret");
  ASSERT_FALSE(host_.statuses.empty());
  EXPECT_EQ(host_.statuses.back().find("s3cret"), std::string::npos) << "a password in the status line";
}

TEST_F(SettingsDialogTest, RefusedPasswordsWriteNothing) {
  const std::string before = ReadFile(SettingsFile);
  struct Case {
    const char* password;
    const char* confirm;
    int warning;
  };
  for (const Case& c : {Case{"abc", "abd", text::kPasswordMismatch}, Case{"", "", text::kPasswordEmpty}}) {
    boxes_.clear();
    CollectBoxes();
    const ModalResult result = Run([&](Tfparams& d) {
      d.WidgetAs<Gtk::Entry>("password").set_text(c.password);
      EXPECT_TRUE(d.Widget("confirm").get_sensitive());
      d.WidgetAs<Gtk::Entry>("confirm").set_text(c.confirm);
      d.btn_OkClick();
      EXPECT_TRUE(d.IsOpen());
      d.Close(ModalResult::Cancel);
    });
    EXPECT_EQ(result, ModalResult::Cancel);
    EXPECT_EQ(boxes_, std::vector<std::string>{Cp1252ToUtf8(Dictionary().GetText(c.warning))});
    EXPECT_EQ(ReadFile(SettingsFile), before);
    EXPECT_EQ(AdminPassword, "secret");
  }
}

TEST_F(SettingsDialogTest, ClosesByItselfWithoutSaving) {
  const std::string before = ReadFile(SettingsFile);
  Tfparams dialog(host_);
  dialog.SetCloseDelay(300ms);
  // The change comes first thing in the dialog's loop, well before its close delay.
  bool changed = false;
  auto change = Glib::signal_idle().connect(
      [&] {
        dialog.WidgetAs<Gtk::CheckButton>("IniPrint").set_active(false);
        changed = true;
        return false;
      },
      Glib::PRIORITY_HIGH);
  EXPECT_EQ(dialog.ShowModal(), ModalResult::Cancel);
  change.disconnect();
  EXPECT_TRUE(changed);
  EXPECT_EQ(ReadFile(SettingsFile), before);
}

TEST_F(SettingsDialogTest, LoadedSecurityOffDisablesTheSecurityBoxes) {
  Load("[Security]\nSecurity OFF=1\n[Kiosk mode]\nAutomatic Login=0\n");
  Run([](Tfparams& d) {
    for (const char* name : {"IniMailTo", "IniFTP", "IniControlOFF", "IniHotKey", "ini_noalttab", "ini_nodesktop"})
      EXPECT_FALSE(d.Widget(name).get_sensitive()) << name;
    EXPECT_FALSE(d.Widget("ini_username").get_sensitive());
    d.WidgetAs<Gtk::CheckButton>("IniSecurityOFF").set_active(false);
    EXPECT_TRUE(d.Widget("IniMailTo").get_sensitive());
    d.Close(ModalResult::Cancel);
  });
}

TEST_F(SettingsDialogTest, ProgramsAreAddedAndACommaIsRefused) {
  CollectBoxes();
  Run([](Tfparams& d) {
    d.WidgetAs<Gtk::Entry>("edt_exename").set_text("Calc,2");
    d.WidgetAs<Gtk::Entry>("edt_exepath").set_text("/usr/bin/xcalc");
    d.AddProgramClick();
    d.WidgetAs<Gtk::Entry>("edt_exename").set_text("Calc");
    d.AddProgramClick();
    d.btn_OkClick();
  });
  EXPECT_EQ(boxes_, std::vector<std::string>{Cp1252ToUtf8(Dictionary().GetText(text::kProgramComma))});
  EXPECT_EQ(Settings.LaunchList[0].Name, "Calc");
  EXPECT_EQ(Settings.LaunchList[0].Path, "/usr/bin/xcalc");
}

TEST_F(SettingsDialogTest, FailingApplyStillLocksAndFollowUpRuns) {
  int locked = 0, menus = 0;
  host_.settings.onApplySettings = [] { throw std::runtime_error("not a picture"); };
  host_.settings.onApplyLockState = [&] { ++locked; };
  host_.settings.onRebuildLaunchMenu = [&] { ++menus; };
  const std::vector<std::uint32_t>& posted = host_.settings.posted;
  bool failed = false;
  Glib::signal_idle().connect_once([&failed] {
    for (Gtk::Window* window : Gtk::Window::list_toplevels())
      if (auto* dialog = dynamic_cast<Tfparams*>(window)) try {
          dialog->btn_OkClick();
        } catch (const std::runtime_error&) {
          failed = true;
        }
  });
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
    d.Pages().set_current_page(5);
    list.grab_focus();
    list.SetSelectedLanguage(3);
    d.btn_OkClick();
  });
  EXPECT_EQ(IniFile(SettingsFile).Read("Language", "Language"), "3");
  EXPECT_EQ(IniFile(SettingsFile).Read("Language", "CurrentLanguage"), "3");
}

// The settings file found under another case is the file written; no second file appears.
TEST_F(SettingsDialogTest, ASettingsFileInAnotherCaseIsTheFileWritten) {
  std::filesystem::remove(SettingsFile);
  const std::string upper = dir_.File("ORBETA.INI");
  WriteFile(upper, "[Navigator Params]\nCan Print=1\n[Security]\nSecurity OFF=0\n");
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
    Load(
        "[Security]\nSecurity OFF=0\nAvailableExt=.txt;.doc\nAvailableExtCount=2\nForbiddenExt=.exe\n"
        "ForbiddenExtCount=1\nAllowOnlyAvailable=1\n");
  }
  static Gtk::Button& Button(Gtk::Window& window, int text) {
    Gtk::Button* button = FindButton(window, test::PlainCaption(Cp1252ToUtf8(Dictionary().GetText(text))));
    if (!button) throw std::runtime_error("no button " + std::to_string(text));
    return *button;
  }
  // Types `typed` into the add dialog of the available list and presses its OK.
  static void AddAvailable(TF_ExtMgt& extensions, const std::string& typed, bool stays = false) {
    EXPECT_TRUE(WhileOpen<TF_AddExt>([&] { Button(extensions, 202).clicked(); },
                                     [&](TF_AddExt& ask) {
                                       ask.Entry().set_text(typed);
                                       Button(ask, text::kOk).clicked();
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
    if (settingsButton == text::kOk)
      d.btn_OkClick();
    else
      d.Close(ModalResult::Cancel);
  }
};

TEST_F(SettingsExtensionsTest, AnAddedExtensionIsWrittenAtOk) {
  EXPECT_TRUE(HasRefusedFileType("http://host/notice.pdf"));
  Run([&](Tfparams& d) { EditThenPress(d, " pdf ", text::kOk); });
  EXPECT_EQ(IniFile(SettingsFile).Read("Security", "AvailableExt"), ".txt;.doc;.pdf");
  EXPECT_EQ(IniFile(SettingsFile).Read("Security", "AvailableExtCount"), "3");
  EXPECT_FALSE(HasRefusedFileType("http://host/notice.pdf"));
}

TEST_F(SettingsExtensionsTest, CancelOfTheSettingsDropsTheAddedExtension) {
  const std::string before = ReadFile(SettingsFile);
  Run([&](Tfparams& d) { EditThenPress(d, "pdf", text::kCancel); });
  EXPECT_EQ(ReadFile(SettingsFile), before);
  EXPECT_TRUE(HasRefusedFileType("http://host/notice.pdf"));
  EXPECT_FALSE(HasRefusedFileType("http://host/notes.txt"));
}

TEST_F(SettingsExtensionsTest, AnExtensionHoldingTheSeparatorIsRefused) {
  CollectBoxes();
  Run([&](Tfparams& d) {
    EXPECT_TRUE(WhileOpen<TF_ExtMgt>(
        [&] { d.WidgetAs<Gtk::Button>("bbt_ext_mgt").clicked(); },
        [&](TF_ExtMgt& extensions) {
          AddAvailable(extensions, "pdf;exe", true);
          EXPECT_EQ(extensions.Editor().Lists().available, (std::vector<std::string>{".txt", ".doc"}));
          Button(extensions, text::kOk).clicked();
        }));
    d.btn_OkClick();
  });
  EXPECT_EQ(boxes_, std::vector<std::string>{Cp1252ToUtf8(Dictionary().GetText(text::kExtensionSeparator))});
  EXPECT_EQ(IniFile(SettingsFile).Read("Security", "AvailableExt"), ".txt;.doc");
}

}  // namespace
}  // namespace orbeta
