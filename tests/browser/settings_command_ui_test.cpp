// The settings dialog as the administrator reaches it: F10 on the unlocked main window, and
// what its OK does to the kiosk.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <string>

#include "admin/admin_password.h"
#include "admin/password_dialog.h"
#include "admin/settings_dialog.h"
#include "browser/main_window_fixture.h"
#include "language/dictionary.h"
#include "platform/codepage.h"
#include "platform/ini_file.h"
#include "support/widget_search.h"

namespace orbeta {
namespace {

using test::WhileOpen;

class SettingsCommandTest : public MainWindowTest {
 protected:
  std::unique_ptr<TMainForm> OpenUnlocked() {
    auto window = Open();
    EXPECT_TRUE(RunUntil([&] { return window->Browser().Location() == server_.Url("home.html"); }));
    AdminMode = true;
    window->ApplyLockState();
    return window;
  }
  // F10 on the window, and `drive` on the settings dialog once it shows.
  static void Configure(TMainForm& window, const std::function<void(Tfparams&)>& drive) {
    EXPECT_TRUE(WhileOpen<Tfparams>(
        [&] { gtk_accel_groups_activate(G_OBJECT(window.gobj()), GDK_KEY_F10, GdkModifierType(0)); }, drive));
  }
  std::string KioskSettings() const {
    const test::CommandResult result = test::RunProgram("orbeta-admin", {"settings", dir_.File("Orbeta.ini")});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return result.out;
  }
  // The tool bar's button with the dictionary caption `text`, when it shows.
  static bool ToolButtonShown(TMainForm& window, int text) {
    const std::string caption = test::PlainCaption(Cp1252ToUtf8(Dictionary().GetText(text)));
    bool shown = false;
    const std::function<void(Gtk::Widget&)> visit = [&](Gtk::Widget& widget) {
      if (auto* button = dynamic_cast<Gtk::ToolButton*>(&widget);
          button && test::PlainCaption(button->get_label()) == caption)
        shown = shown || button->is_visible();
      if (auto* container = dynamic_cast<Gtk::Container*>(&widget))
        for (Gtk::Widget* child : container->get_children()) visit(*child);
    };
    visit(window);
    return shown;
  }
  static constexpr int kPrintCaption = 107;
};

TEST_F(SettingsCommandTest, OkWithoutAChangeLeavesWhatTheKioskReads) {
  auto window = OpenUnlocked();
  const std::string before = KioskSettings();
  Configure(*window, [](Tfparams& dialog) {
    EXPECT_EQ(dialog.get_title(), "Configuration");
    EXPECT_EQ(dialog.Pages().get_n_pages(), 7);
    dialog.btn_OkClick();
  });
  EXPECT_EQ(KioskSettings(), before);
}

TEST_F(SettingsCommandTest, UncheckingPrintRemovesThePrintButton) {
  auto window = OpenUnlocked();
  EXPECT_TRUE(ToolButtonShown(*window, kPrintCaption));
  Configure(*window, [](Tfparams& dialog) {
    dialog.WidgetAs<Gtk::CheckButton>("IniPrint").set_active(false);
    dialog.btn_OkClick();
  });
  EXPECT_EQ(IniFile(dir_.File("Orbeta.ini")).Read("Navigator Params", "Can Print"), "0");
  EXPECT_TRUE(RunUntil([&] { return !ToolButtonShown(*window, kPrintCaption); }));
}

TEST_F(SettingsCommandTest, ANewPasswordLocksAndThenUnlocks) {
  auto window = OpenUnlocked();
  Configure(*window, [](Tfparams& dialog) {
    dialog.WidgetAs<Gtk::Entry>("password").set_text("abc");
    dialog.WidgetAs<Gtk::Entry>("confirm").set_text("abc");
    dialog.btn_OkClick();
  });
  EXPECT_FALSE(IsUnlocked());
  EXPECT_TRUE(WhileOpen<TPasswordDlg>(
      [&] { gtk_accel_groups_activate(G_OBJECT(window->gobj()), GDK_KEY_F8, GdkModifierType(0)); },
      [](TPasswordDlg& dialog) {
        dialog.Password().set_text("abc");
        dialog.OKBtnClick();
      }));
  EXPECT_TRUE(IsUnlocked());
  AdminMode = false;
  window->ApplyLockState();
}

}  // namespace
}  // namespace orbeta
