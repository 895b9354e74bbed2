// The settings dialog as the administrator reaches it: F10 on the unlocked main window, and
// what its OK does to the kiosk.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <filesystem>
#include <string>

#include "app/admin_password.h"
#include "admin/password_dialog.h"
#include "admin/settings_dialog.h"
#include "browser/main_window_fixture.h"
#include "language/dictionary.h"
#include "language/language_list.h"
#include "language/languages_editor.h"
#include "language/languages_editor_dialogs.h"
#include "platform/codepage.h"
#include "platform/ini_file.h"
#include "support/widget_search.h"

namespace orbeta {
namespace {

using test::WhileOpen;

// Fixture for the settings dialog as the main window reaches it: open the window, unlock it, then
// press F10 and drive the dialog.
class SettingsCommandTest : public MainWindowTest {
 protected:
  // Uses EXPECT rather than ASSERT for the home page wait because ASSERT_* returns void and cannot
  // be used in a function that returns the window.
  std::unique_ptr<TMainForm> OpenUnlocked() {
    auto window = Open();
    EXPECT_TRUE(RunUntil([&] { return window->Browser().Location() == server_.Url("home.html"); }));
    // Setting the shared AdminMode flag changes nothing on screen until ApplyLockState makes the
    // window act on it.
    AdminMode = true;
    window->ApplyLockState();
    return window;
  }
  // F10 on the window, and `drive` on the settings dialog once it shows.
  static void Configure(TMainForm& window, const std::function<void(Tfparams&)>& drive) {
    // Activates the window's F10 accelerator with no modifiers, as a key press would, and runs
    // `drive` on the Tfparams dialog while it is open.
    EXPECT_TRUE(WhileOpen<Tfparams>(
        [&] { gtk_accel_groups_activate(G_OBJECT(window.gobj()), GDK_KEY_F10, GdkModifierType(0)); }, drive));
  }
  std::string KioskSettings() const {
    // Reads the settings back through the admin tool's "settings" command, so a test compares what
    // another program reads, not what the dialog holds.
    const test::CommandResult result = test::RunProgram("orbeta-admin", {"settings", dir_.File("Orbeta.ini")});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return result.out;
  }
  // The tool bar's button with the dictionary caption `text`, when it shows.
  static bool ToolButtonShown(TMainForm& window, int text) {
    // Both the dictionary caption and each button label go through PlainCaption, so the two are
    // compared in the same form.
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

// The languages editor from the settings dialog, over a copy of the dictionary file.
class LanguagesCommandTest : public SettingsCommandTest {
 protected:
  // The dictionary is shared by every test, so the shipped file is loaded again and language 2
  // selected before the next test runs.
  ~LanguagesCommandTest() override {
    Dictionary().LoadFromFile(std::string(ORBETA_BIN_DIR) + "/Orbeta.stm");
    Dictionary().SelectLanguage(2);
  }
  std::unique_ptr<TMainForm> OpenOnACopy() {
    auto window = OpenUnlocked();
    // The copy takes the editor's saves, so the shipped dictionary is never written.
    std::filesystem::copy_file(std::string(ORBETA_BIN_DIR) + "/Orbeta.stm", dir_.File("Orbeta.stm"));
    Dictionary().SetFileName(dir_.File("Orbeta.stm"));
    return window;
  }
  // "Edit languages..." on the settings dialog's language page, and `drive` on the editor.
  static void EditLanguagesFrom(Tfparams& dialog, const std::function<void(TMultiLanguageForm&)>& drive) {
    // Page 5 is the language page that holds btn_editlng.
    dialog.Pages().set_current_page(5);
    EXPECT_TRUE(WhileOpen<TMultiLanguageForm>([&] { dialog.WidgetAs<Gtk::Button>("btn_editlng").clicked(); }, drive));
  }
};

TEST_F(LanguagesCommandTest, EditLanguagesOpensTheEditor) {
  auto window = OpenOnACopy();
  Configure(*window, [](Tfparams& dialog) {
    EXPECT_TRUE(dialog.Widget("btn_editlng").is_visible());
    EditLanguagesFrom(dialog, [](TMultiLanguageForm& editor) {
      EXPECT_EQ(editor.get_title(), "Orbeta Languages editor");
      editor.QuitbtnClick();
    });
    // Cancel closes the dialog without storing anything.
    dialog.Close(ModalResult::Cancel);
  });
}

// German in use (language 3): French deleted, German becomes language 2 everywhere at once,
// and the settings dialog's OK stores 2.
TEST_F(LanguagesCommandTest, DeletingALanguageBelowTheOneInUseKeepsTheInterface) {
  // Both strings are 10 characters long, so the replacement leaves the rest of the settings text
  // untouched.
  settings_.replace(settings_.find("Language=2"), 10, "Language=3");
  auto window = OpenOnACopy();
  // The home caption is recorded in German so that, after the renumbering, the check can show the
  // interface did not change language.
  const Glib::ustring german = window->Tools().HomeCaption();
  ASSERT_EQ(Dictionary().ActiveLanguage(), 3);
  Configure(*window, [](Tfparams& dialog) {
    EditLanguagesFrom(dialog, [](TMultiLanguageForm& editor) {
      EXPECT_TRUE(WhileOpen<TSelectLanguageForm>([&] { editor.DeleteBtnClick(); },
                                                 [](TSelectLanguageForm& choose) {
                                                   choose.LanguageCB().set_active(0);
                                                   choose.OKBtn().clicked();
                                                 }));
      // Three languages less the deleted one leaves 2.
      EXPECT_EQ(Dictionary().LanguageCount(), 2);
      editor.SaveBtnClick();
      editor.QuitbtnClick();
    });
    // The list already shows the renumbered language before OK, so OK stores 2, not the old 3.
    EXPECT_EQ(dialog.WidgetAs<TWsListBox>("SLanguages").SelectedLanguage(), 2);
    dialog.btn_OkClick();
  });
  const IniFile ini(dir_.File("Orbeta.ini"));
  EXPECT_EQ(ini.Read("Language", "Language"), "2");
  EXPECT_EQ(ini.Read("Language", "CurrentLanguage"), "2");
  EXPECT_EQ(Dictionary().ActiveLanguage(), 2);
  EXPECT_EQ(window->DictionaryLoader().ActiveLanguage(), 2);
  // The caption is unchanged, so the window kept German although its number went from 3 to 2.
  EXPECT_EQ(window->Tools().HomeCaption(), german);
  EXPECT_EQ(Dictionary().GetText(3), "Deutsch");
}

TEST_F(SettingsCommandTest, OkWithoutAChangeLeavesWhatTheKioskReads) {
  auto window = OpenUnlocked();
  const std::string before = KioskSettings();
  Configure(*window, [](Tfparams& dialog) {
    EXPECT_EQ(dialog.get_title(), "Configuration");
    EXPECT_EQ(dialog.Pages().get_n_pages(), 8);
    dialog.btn_OkClick();
  });
  // The tool's output matches the output taken before the dialog opened, so OK with nothing
  // changed rewrites nothing the kiosk reads.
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
  // The tool bar is polled until the button goes, as the update after OK is not checked at once.
  EXPECT_TRUE(RunUntil([&] { return !ToolButtonShown(*window, kPrintCaption); }));
}

TEST_F(SettingsCommandTest, ANewPasswordLocksAndThenUnlocks) {
  auto window = OpenUnlocked();
  Configure(*window, [](Tfparams& dialog) {
    dialog.WidgetAs<Gtk::Entry>("password").set_text("abc");
    dialog.WidgetAs<Gtk::Entry>("confirm").set_text("abc");
    dialog.btn_OkClick();
  });
  // Storing a new password locks the window at once.
  EXPECT_FALSE(IsUnlocked());
  // F8 opens the password dialog, and the new password unlocks the window again.
  EXPECT_TRUE(WhileOpen<TPasswordDlg>(
      [&] { gtk_accel_groups_activate(G_OBJECT(window->gobj()), GDK_KEY_F8, GdkModifierType(0)); },
      [](TPasswordDlg& dialog) {
        dialog.Password().set_text("abc");
        dialog.OKBtnClick();
      }));
  EXPECT_TRUE(IsUnlocked());
  // AdminMode is shared, so it is cleared and applied to the window before the test ends.
  AdminMode = false;
  window->ApplyLockState();
}

}  // namespace
}  // namespace orbeta
