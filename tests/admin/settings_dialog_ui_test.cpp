// The settings dialog on the test X server, over a settings file and registry of its own.
#include "admin/settings_dialog.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include "admin/admin_password.h"
#include "admin/settings_texts.h"
#include "app/settings.h"
#include "app/shared_state.h"
#include "app/window_messages.h"
#include "language/dictionary.h"
#include "platform/codepage.h"
#include "support/message_boxes.h"
#include "support/test_support.h"
#include "support/ui_pump.h"

namespace orbeta {
namespace {

using namespace std::chrono_literals;
using test::ReadFile;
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
  ModalResult Run(const std::function<void(Tfparams&)>& steps, SettingsDialogHooks hooks = {}) {
    Tfparams dialog(owner_, std::move(hooks));
    Glib::signal_idle().connect_once([&] { steps(dialog); });
    return dialog.ShowModal();
  }
  Gtk::Window owner_;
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
  const ModalResult result = Run(
      [](Tfparams& d) {
        EXPECT_EQ(d.Pages().get_n_pages(), 7);
        d.WidgetAs<Gtk::CheckButton>("IniPrint").set_active(false);
        d.WidgetAs<Gtk::Entry>("blank").set_text("http://home/\nsecond line");
        d.btn_OkClick();
      },
      {[&] { ++applied; }, {}, {}, {}});
  EXPECT_EQ(result, ModalResult::OK);
  EXPECT_EQ(IniFile(SettingsFile).Read("Navigator Params", "Can Print"), "0");
  EXPECT_FALSE(Settings.CanPrint);
  EXPECT_EQ(Settings.HomePage, "http://home/");
  EXPECT_FALSE(AdminMode) << "OK must lock the kiosk again";
  EXPECT_EQ(applied, 1);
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
  Tfparams dialog(owner_, {});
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
  std::vector<std::uint32_t> posted;
  OptionsDialogHooks hooks{{[] { throw std::runtime_error("not a picture"); }, [&] { ++locked; }, {}, {}},
                           [&] { ++menus; },
                           [&](std::uint32_t message) { posted.push_back(message); }};
  bool failed = false;
  Glib::signal_idle().connect_once([&failed] {
    for (Gtk::Window* window : Gtk::Window::list_toplevels())
      if (auto* dialog = dynamic_cast<Tfparams*>(window)) try {
          dialog->btn_OkClick();
        } catch (const std::runtime_error&) {
          failed = true;
        }
  });
  RunOptionsDialog(owner_, hooks);
  EXPECT_TRUE(failed);
  EXPECT_FALSE(AdminMode);
  EXPECT_GE(locked, 1);
  EXPECT_EQ(menus, 1);
  EXPECT_EQ(posted, std::vector<std::uint32_t>{WM_FILLGRID}) << "the sort of the apply moved the grid's rows";
}

}  // namespace
}  // namespace orbeta
