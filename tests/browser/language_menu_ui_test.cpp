// The Language button: its menu, and what choosing a language does to the kiosk.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <string>
#include <vector>

#include "browser/main_window_fixture.h"
#include "language/dictionary.h"
#include "language/text_ids.h"
#include "navigation/navigation_filter.h"
#include "platform/codepage.h"
#include "platform/ini_file.h"
#include "support/log_capture.h"
#include "support/message_boxes.h"

namespace orbeta {
namespace {

// The fixture puts "User Change=1" directly after the "Language=2" line of the settings text
// before Open() reads it; if that line is missing, find gives npos and std::string::replace throws
// std::out_of_range.
class LanguageMenuTest : public MainWindowTest {
 protected:
  LanguageMenuTest() {
    const std::string language = "Language=2\r\n";
    // For example, "Language=2\r\n" becomes "Language=2\r\nUser Change=1\r\n".
    settings_.replace(settings_.find(language), language.size(), language + "User Change=1\r\n");
  }

  // Opens the Language menu with the button, as a visitor does, and chooses item `index`.
  void Choose(TMainForm& window, int index) {
    g_signal_emit_by_name(window.Tools().LanguageButton().gobj(), "clicked");
    // A failed ASSERT here returns only from Choose, not from the test that called it.
    ASSERT_TRUE(RunUntil([&] { return window.LanguageMenu().get_visible(); }));
    auto items = window.LanguageMenu().get_children();
    ASSERT_LT(index, static_cast<int>(items.size()));
    // Menu items come in list order, so `index` 0 is the first language.
    static_cast<Gtk::MenuItem*>(items[static_cast<std::size_t>(index)])->activate();
    window.LanguageMenu().popdown();
  }

  // The raw bytes of the settings file, so a comparison catches any write at all.
  std::string SettingsBytes() const { return test::ReadFile(dir_.File("Orbeta.ini")); }
};

// The "all sites" tab is known by its place: after a language change it carries the new
// language's caption, shows every site, and the grid's column titles follow.
TEST_F(LanguageMenuTest, TheAllSitesTabAndTheGridTitlesFollowTheLanguage) {
  auto window = Open();
  ASSERT_TRUE(
      RunUntil([&] { return window->TabCaptions().size() == 3 && window->SitesGrid().ShownRows().size() == 2; }));
  Choose(*window, 0);  // Français
  ASSERT_TRUE(RunUntil([&] { return window->Tools().HomeCaption() != "Home"; }));
  const auto titleOfFirstColumn = [&] {
    // The column header is a Label widget of its own; when there is none, an empty title is
    // compared.
    auto* label = dynamic_cast<Gtk::Label*>(window->SitesGrid().View().get_column(0)->get_widget());
    return label ? label->get_text() : Glib::ustring();
  };
  EXPECT_EQ(window->TabCaptions()[0], Dictionary().GetText(text::kAllCategories));
  // GTK gives its text in UTF-8 while the dictionary holds cp1252, so the title is converted
  // before the two are compared.
  EXPECT_EQ(Utf8ToCp1252(titleOfFirstColumn().raw()), Dictionary().GetText(text::kSiteName));
  window->CategoryTabs().set_current_page(1);
  // Leaving the first tab and coming back applies its filter again; two rows show that it hides
  // none.
  window->CategoryTabs().set_current_page(0);
  EXPECT_EQ(window->SitesGrid().ShownRows().size(), 2u) << "the first tab shows every site";
}

// A dictionary caption marks its mnemonic with "&"; GTK shows the letter underlined, never the
// "&" itself, in every language.
TEST_F(LanguageMenuTest, TheToolsMenuShowsMnemonicsAndNoAmpersand) {
  auto window = Open();
  for (int language = 1; language <= 3; ++language) {
    SCOPED_TRACE(language);
    // Languages 1 to 3 sit at menu items 0 to 2.
    Choose(*window, language - 1);
    const std::vector<std::string> captions = window->ToolsMenuCaptions();
    ASSERT_FALSE(captions.empty());
    // GTK marks a mnemonic with "_", so a caption with "&" in it was shown without being
    // converted.
    for (const std::string& caption : captions) EXPECT_EQ(caption.find('&'), std::string::npos) << caption;
    EXPECT_NE(std::find_if(captions.begin(), captions.end(),
                           [](const std::string& c) { return c.find('_') != std::string::npos; }),
              captions.end())
        << "no caption carries a mnemonic";
  }
}

TEST_F(LanguageMenuTest, TheMenuListsTheLanguagesAndAChoiceRecaptionsTheKiosk) {
  auto window = Open();
  ASSERT_TRUE(RunUntil([&] { return window->Browser().Location() == server_.Url("home.html"); }));
  EXPECT_EQ(window->Tools().HomeCaption(), "Home");

  Choose(*window, 2);
  // The literal is split because "\xE7ais" would be read as one hex escape, since "a" is a hex
  // digit.
  EXPECT_EQ(window->LanguageMenuCaptions(), (std::vector<std::string>{"Fran\xE7"
                                                                      "ais   (French)",
                                                                      "English   (English)", "Deutsch   (German)"}));
  ASSERT_TRUE(RunUntil([&] { return window->Tools().HomeCaption() == "Startseite"; }));
  IniFile ini(dir_.File("Orbeta.ini"));
  // CurrentLanguage 3 is German, while Language keeps 2, the language the kiosk starts in.
  EXPECT_EQ(ini.ReadInteger("Language", "CurrentLanguage", 0), 3);
  EXPECT_EQ(ini.ReadInteger("Language", "Language", 0), 2) << "the next start comes up in English";

  const std::string written = SettingsBytes();
  Choose(*window, 2);
  EXPECT_EQ(SettingsBytes(), written) << "the active language again writes nothing";
  // The menu is opened again to read its check marks, and only the active language is ticked.
  g_signal_emit_by_name(window->Tools().LanguageButton().gobj(), "clicked");
  std::vector<bool> ticks;
  for (Gtk::Widget* item : window->LanguageMenu().get_children())
    ticks.push_back(static_cast<Gtk::CheckMenuItem*>(item)->get_active());
  window->LanguageMenu().popdown();
  EXPECT_EQ(ticks, (std::vector<bool>{false, false, true}));
}

TEST_F(LanguageMenuTest, ALanguagesSiteListTakesOverTheFilterInItsRuleOrder) {
  const std::string other = "localhost:" + std::to_string(server_.Port());
  // The forbidding row sorts after the allowing one by name.
  WriteFile(dir_.File("german.edn"),
            "9,3\r\n1,1,A gallery\r\n4,1,localhost\r\n5,1,*localhost\r\n"
            "1,2,Z staff\r\n5,2,!/staff\r\n");
  WriteFile(dir_.File("german.key"), "8,1\r\n");
  auto window = Open();
  ASSERT_TRUE(RunUntil([&] { return window->Browser().Location() == server_.Url("home.html"); }));
  // The site list is given to language 3 alone and language 2 is selected again, so the list only
  // takes over when the menu choice is made.
  Dictionary().SelectLanguage(3);
  Dictionary().SetText(99, dir_.File("german.edn"));
  Dictionary().SelectLanguage(2);

  Choose(*window, 2);
  // The "!/staff" row forbids this path, and the gallery row allows the rest of the host.
  window->PendingUrl = "http://" + other + "/staff/list.html";
  window->NavigateTo();
  ASSERT_TRUE(RunUntil([&] { return window->StatusIcon() == nsRefused; }));
  window->PendingUrl = "http://" + other + "/page.html";
  window->NavigateTo();
  ASSERT_TRUE(RunUntil([&] { return window->Browser().Location() == "http://" + other + "/page.html"; }));
  // A refused address never reaches the server.
  for (const std::string& request : server_.Requests()) EXPECT_EQ(request.find("/staff"), std::string::npos);
}

TEST_F(LanguageMenuTest, AnUnreadableKeywordFileIsReportedAndTheKioskStaysLocked) {
  WriteFile(dir_.File("german.edn"), "9,1\r\n");
  WriteFile(dir_.File("german.key"), "not a keyword file\r\n");
  const std::string mayQuit = "New Window=1";
  // "New Window=0" locks the kiosk, so the test can check that the error leaves it locked.
  settings_.replace(settings_.find(mayQuit), mayQuit.size(), "New Window=0");
  auto window = Open();
  ASSERT_TRUE(RunUntil([&] { return window->Browser().Location() == server_.Url("home.html"); }));
  Dictionary().SelectLanguage(3);
  Dictionary().SetText(99, dir_.File("german.edn"));
  Dictionary().SelectLanguage(2);
  const test::LogCapture log;
  const auto tabs = window->TabCaptions();
  std::vector<std::string> boxes;
  // Every message box is answered with OK and its title recorded, so none of them blocks the test.
  test::AnswerMessageBoxes([&](const std::string& title, const std::string&) {
    boxes.push_back(title);
    return ModalResult::OK;
  });

  Choose(*window, 2);
  ASSERT_TRUE(RunUntil([&] { return !boxes.empty(); }));
  // The answers are cleared before any other box can pick them up.
  test::ResetMessageBoxAnswers();
  EXPECT_EQ(boxes, std::vector<std::string>{"Fehler"}) << "the error box speaks the new language";
  EXPECT_FALSE(log.lines.empty());
  EXPECT_FALSE(IsUnlocked());
  EXPECT_TRUE(window->get_mapped());
  EXPECT_EQ(CurrentSiteFile, dir_.File("sites.edn")) << "the lists in use before stay";
  ASSERT_TRUE(RunUntil([&] { return window->TabCaptions().size() == tabs.size(); }));
}

}  // namespace
}  // namespace orbeta
