// The languages editor over a copy of the program's dictionary file.
#include "language/languages_editor.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/settings.h"
#include "ui/error_report.h"
#include "language/dictionary.h"
#include "language/languages_editor_dialogs.h"
#include "platform/codepage.h"
#include "support/message_boxes.h"
#include "support/test_support.h"
#include "support/ui_pump.h"
#include "support/widget_search.h"

namespace orbeta {
namespace {

using test::ReadFile;
using test::WhileOpen;

// Language 2 of the program's file holds the English texts, as the headings checked below show.
constexpr int kEnglish = 2;
// Entry 216 reads List saved in English and Liste enregistrée in French.
constexpr std::int32_t kListSaved = 216;

class LanguagesEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The editor saves to the dictionary's file name, so loading a temporary copy keeps the
    // program's own file untouched.
    std::filesystem::copy_file(std::string(ORBETA_BIN_DIR) + "/Orbeta.stm", stm_);
    Dictionary().LoadFromFile(stm_);
    Settings.Language = kEnglish;
    Dictionary().SelectLanguage(kEnglish);
    // Kept to show that declining to save leaves the copy byte for byte as it was.
    original_ = ReadFile(stm_);
  }
  void TearDown() override {
    test::ResetMessageBoxAnswers();
    Settings.Language = savedSetting_;
    // Reloading the program's file undoes any edits a test left in the shared dictionary.
    Dictionary().LoadFromFile(std::string(ORBETA_BIN_DIR) + "/Orbeta.stm");
    Dictionary().SelectLanguage(savedLanguage_);
  }
  // Opens the editor, runs `steps` once it shows; gives the boxes shown, answered with `answer`.
  std::vector<std::string> Run(const std::function<void(TMultiLanguageForm&)>& steps,
                               ModalResult answer = ModalResult::OK, LanguagesEditorHooks hooks = {}) {
    // This function answers every message box with `answer` and collects its text.
    std::vector<std::string> boxes;
    test::AnswerMessageBoxes([&](const std::string&, const std::string& text) {
      boxes.push_back(text);
      return answer;
    });
    TMultiLanguageForm editor(owner_, hooks);
    // The steps run from the idle handler once the modal loop is running; they must close the
    // editor, or ShowModal never returns.
    Glib::signal_idle().connect_once([&] { steps(editor); });
    editor.ShowModal();
    test::ResetMessageBoxAnswers();
    return boxes;
  }
  // Starts editing the cell and gives the in-place entry.
  static Gtk::Entry& EditCell(TMultiLanguageForm& editor, int language, std::int32_t number) {
    // Row 0 holds the headings, so the entry's position is its row and its language is its column.
    const int row = Dictionary().IndexOfNumber(number);
    EXPECT_TRUE(editor.StringGrid().StartEditing(row, language));
    // After StartEditing the focus is on the in-place entry; anything else means editing did not
    // start.
    auto* entry = dynamic_cast<Gtk::Entry*>(editor.get_focus());
    if (!entry) throw std::runtime_error("no in-place editor");
    return *entry;
  }
  std::string Dump() const {
    // The orbeta-dict tool prints one tab-separated line per entry, number first, then the texts
    // in language order.
    const test::CommandResult result = test::RunProgram("orbeta-dict", {"dump", stm_});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return result.out;
  }
  static std::string Text(int language, std::int32_t number) {
    return Dictionary().EntryAt(Dictionary().IndexOfNumber(number)).String(language);
  }
  static std::string Question() { return Dictionary().GetText(573) + "\r\r" + Dictionary().GetText(574); }

  test::TempDir dir_;
  const std::string stm_ = dir_.File("Orbeta.stm");
  std::string original_;
  Gtk::Window owner_;
  // Both are read when the fixture is built, before SetUp changes them, and put back in TearDown.
  std::int32_t savedSetting_ = Settings.Language;
  TLanguage savedLanguage_ = Dictionary().ActiveLanguage();
};

TEST_F(LanguagesEditorTest, ShowsEveryTextUnderItsLanguage) {
  Run([](TMultiLanguageForm& editor) {
    EXPECT_EQ(editor.get_title(), "Orbeta Languages editor");
    // A number column plus the three languages.
    EXPECT_EQ(editor.Table().ColCount(), 4);
    EXPECT_EQ(editor.Table().Cell(2, 0), "English");
    EXPECT_EQ(editor.Table().Cell(2, Dictionary().IndexOfNumber(kListSaved)), "List saved");
    EXPECT_EQ(editor.StatusPanel(0), "Entries: " + std::to_string(Dictionary().EntryCount()));
    EXPECT_FALSE(editor.DictionaryModified());
    editor.QuitbtnClick();
  });
}

// Each keystroke reaches the dictionary at once, and a text typed back to what it was still
// leaves the dictionary modified; Escape puts the text back.
TEST_F(LanguagesEditorTest, TypingIsLiveAndMarksTheDictionaryModified) {
  const auto boxes = Run(
      [](TMultiLanguageForm& editor) {
        Gtk::Entry& entry = EditCell(editor, kEnglish, kListSaved);
        entry.set_text("List sav");
        // Each change in the entry reaches the dictionary before the entry is activated.
        EXPECT_EQ(Dictionary().GetText(kListSaved), "List sav");
        EXPECT_TRUE(editor.DictionaryModified());
        entry.set_text("List saved");
        entry.activate();
        EXPECT_EQ(Dictionary().GetText(kListSaved), "List saved");
        // Typed back to its old text, the dictionary still counts as modified.
        EXPECT_TRUE(editor.DictionaryModified());
        // Escape puts the text back.
        Gtk::Entry& again = EditCell(editor, kEnglish, kListSaved);
        again.set_text("Lost");
        EXPECT_EQ(Dictionary().GetText(kListSaved), "Lost");
        // Marking the edit canceled before editing_done and remove_widget puts back the text from
        // when this edit began, not the text from the file.
        again.property_editing_canceled() = true;
        again.editing_done();
        again.remove_widget();
        EXPECT_EQ(Dictionary().GetText(kListSaved), "List saved");
        editor.QuitbtnClick();
      },
      ModalResult::No);
  EXPECT_EQ(boxes, std::vector<std::string>{Question()});
  EXPECT_EQ(ReadFile(stm_), original_);
}

// A text the dictionary file cannot hold never reaches the dictionary, not even while typed:
// the cell keeps its text and a box names it.
TEST_F(LanguagesEditorTest, ATextTheFileCannotHoldIsRefused) {
  const auto boxes = Run([](TMultiLanguageForm& editor) {
    Gtk::Entry& entry = EditCell(editor, kEnglish, kListSaved);
    entry.set_text("\xD0\x9D\xD0\xB0\xD0\xB7\xD0\xB0\xD0\xB4");  // Назад
    // The Cyrillic text is refused while typing, so the dictionary keeps the old text.
    EXPECT_EQ(Dictionary().GetText(kListSaved), "List saved");
    entry.activate();
    EXPECT_EQ(Text(kEnglish, kListSaved), "List saved");
    EXPECT_EQ(editor.Table().Cell(kEnglish, Dictionary().IndexOfNumber(kListSaved)), "List saved");
    // The box comes once the in-place editor has gone; Quit then asks nothing.
    Glib::signal_idle().connect_once([&editor] { editor.QuitbtnClick(); });
  });
  // Only one box appears, naming the language and the entry number; the quit after it asks nothing
  // because no edit reached the dictionary.
  EXPECT_EQ(boxes, std::vector<std::string>{Dictionary().GetText(906) + " English, 216"});
  EXPECT_EQ(ReadFile(stm_), original_);
}

TEST_F(LanguagesEditorTest, QuitAsksAndYesSavesTheEdit) {
  const auto boxes = Run(
      [](TMultiLanguageForm& editor) {
        Gtk::Entry& entry = EditCell(editor, kEnglish, kListSaved);
        entry.set_text("Sites saved");
        entry.activate();
        editor.QuitbtnClick();
      },
      ModalResult::Yes);
  EXPECT_EQ(boxes, std::vector<std::string>{Question()});
  // In the saved file the French text stays and the English one is replaced.
  EXPECT_NE(Dump().find("216\tListe enregistr\u00e9e\tSites saved\t"), std::string::npos);
}

TEST_F(LanguagesEditorTest, QuitAndNoKeepsTheFileButTheTextShowsUntilTheRestart) {
  Run(
      [](TMultiLanguageForm& editor) {
        Gtk::Entry& entry = EditCell(editor, kEnglish, kListSaved);
        entry.set_text("Sites saved");
        entry.activate();
        editor.QuitbtnClick();
        // The first quit is answered Cancel by Run's answer.
        EXPECT_TRUE(editor.IsOpen()) << "Cancel keeps the editor open";
        test::AnswerMessageBoxes([](const std::string&, const std::string&) { return ModalResult::No; });
        // Now answered No, so the editor closes without saving.
        editor.QuitbtnClick();
      },
      ModalResult::Cancel);
  EXPECT_EQ(ReadFile(stm_), original_);
  // The edit stays in memory until the file is loaded again.
  EXPECT_EQ(Dictionary().GetText(kListSaved), "Sites saved");
  Dictionary().LoadFromFile(stm_);
  Dictionary().SelectLanguage(kEnglish);
  EXPECT_EQ(Dictionary().GetText(kListSaved), "List saved");
}

TEST_F(LanguagesEditorTest, ALanguageAddedAsACopyIsSavedAsTheFourthText) {
  Run([](TMultiLanguageForm& editor) {
    EXPECT_TRUE(WhileOpen<TSelectLanguageForm>([&] { editor.AddBtnClick(); },
                                               [](TSelectLanguageForm& choose) {
                                                 EXPECT_EQ(choose.get_title(), "Add language");
                                                 // Language 1 is preselected when adding. Index 1 in
                                                 // the box picks language 2, because the box lists
                                                 // languages from index 0.
                                                 EXPECT_EQ(choose.ChosenLanguage(), 1);
                                                 choose.LanguageCB().set_active(1);
                                                 choose.OKBtn().clicked();
                                               }));
    EXPECT_EQ(editor.Table().ColCount(), 5);
    EXPECT_TRUE(editor.DictionaryModified());
    // Saving clears the modified mark.
    editor.SaveBtnClick();
    EXPECT_FALSE(editor.DictionaryModified());
    editor.QuitbtnClick();
  });
  std::istringstream lines(Dump());
  int entries = 0;
  for (std::string line; std::getline(lines, line); ++entries) {
    std::vector<std::string> fields;
    for (std::size_t start = 0;;) {
      const std::size_t tab = line.find('\t', start);
      // When no tab is left, tab is npos and the length wraps to a huge value, so substr takes the
      // rest of the line.
      fields.push_back(line.substr(start, tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    // Number plus four texts, the fourth language being the copy of English.
    ASSERT_EQ(fields.size(), 5u) << line;
    EXPECT_EQ(fields[4], fields[2]) << line;
  }
  EXPECT_EQ(entries, Dictionary().EntryCount());
}

// The only language, the language in use and the language the settings start in are never
// deleted.
TEST_F(LanguagesEditorTest, RefusedDeletionsSayWhy) {
  // The hooks pass no loader and a start language of 3, so 3 may not be deleted.
  std::int32_t start = 3;
  for (const int language : {kEnglish, 3}) {
    const auto boxes = Run(
        [language](TMultiLanguageForm& editor) {
          EXPECT_TRUE(WhileOpen<TSelectLanguageForm>([&] { editor.DeleteBtnClick(); },
                                                     [language](TSelectLanguageForm& choose) {
                                                       // Unlike adding, deleting preselects nothing.
                                                       EXPECT_EQ(choose.ChosenLanguage(), 0) << "none preselected";
                                                       choose.LanguageCB().set_active(language - 1);
                                                       choose.OKBtn().clicked();
                                                     }));
          EXPECT_EQ(Dictionary().LanguageCount(), 3);
          EXPECT_FALSE(editor.DictionaryModified());
          editor.QuitbtnClick();
        },
        ModalResult::OK, {nullptr, &start});
    // English is the language in use and 3 is the start language; each gives its own box, and
    // nothing is deleted or marked modified.
    EXPECT_EQ(boxes, std::vector<std::string>{Dictionary().GetText(language == kEnglish ? 588 : 905)});
  }

  TDictionary& dictionary = Dictionary();
  dictionary.SelectLanguage(1);
  // Deleting 3 and then 1 straight on the dictionary leaves only the old English texts, now
  // language 1.
  dictionary.DeleteLanguage(3);
  dictionary.DeleteLanguage(1);
  Settings.Language = 1;
  const auto only = Run([](TMultiLanguageForm& editor) {
    // With one language left, delete shows the box that refuses it.
    editor.DeleteBtnClick();
    editor.QuitbtnClick();
  });
  EXPECT_EQ(only, std::vector<std::string>{dictionary.GetText(578) + "\r" + dictionary.GetText(579)});
}

TEST_F(LanguagesEditorTest, FindMovesToTheEntryOrSaysNothingWasFound) {
  const auto boxes = Run([](TMultiLanguageForm& editor) {
    const auto find = [&](const std::string& text) {
      EXPECT_TRUE(WhileOpen<TFindForm>([&] { editor.SearchBtnClick(); },
                                       [&](TFindForm& form) {
                                         // SelectRow below puts the cursor in column 3, so the
                                         // find form preselects German.
                                         EXPECT_EQ(form.ChosenLanguage(), 3) << "the cursor's column";
                                         EXPECT_TRUE(form.SearchForEdit().is_focus());
                                         form.SearchForEdit().set_text(text);
                                         form.OKBtn().clicked();
                                       }));
    };
    editor.StringGrid().SelectRow(1, 3);
    // Search ignores case: a mixed-case version of the German text finds entry 216.
    find("liste GESPEICHERT");
    EXPECT_EQ(editor.StringGrid().SelectedRow(), Dictionary().IndexOfNumber(kListSaved));
    // An empty search finds nothing, so the row stays and the test's single box is shown.
    find("");
    EXPECT_EQ(editor.StringGrid().SelectedRow(), Dictionary().IndexOfNumber(kListSaved));
    editor.QuitbtnClick();
  });
  EXPECT_EQ(boxes, std::vector<std::string>{Dictionary().GetText(575)});
}

// A dictionary that cannot be written: the error box, and the edits are still to be saved.
TEST_F(LanguagesEditorTest, AFailedSaveLeavesTheDictionaryModified) {
  std::filesystem::remove(stm_);
  // A directory in place of the file makes the save fail.
  std::filesystem::create_directory(stm_);
  SetErrorBoxParent(&owner_);
  std::vector<std::string> titles;
  Run([&](TMultiLanguageForm& editor) {
    Gtk::Entry& entry = EditCell(editor, kEnglish, kListSaved);
    entry.set_text("Sites saved");
    entry.activate();
    test::AnswerMessageBoxes([&](const std::string& title, const std::string&) {
      titles.push_back(title);
      // Yes to the save question, then OK to the error box that follows.
      return titles.size() == 1 ? ModalResult::Yes : ModalResult::OK;
    });
    editor.QuitbtnClick();
    // Events are pumped until both boxes have been answered.
    ASSERT_TRUE(test::PumpUntil([&] { return titles.size() == 2; }));
    EXPECT_TRUE(editor.DictionaryModified());
    // After a failed save the editor stays open with its edits still unsaved.
    EXPECT_TRUE(editor.IsOpen());
    test::AnswerMessageBoxes([](const std::string&, const std::string&) { return ModalResult::No; });
    editor.QuitbtnClick();
  });
  SetErrorBoxParent(nullptr);
  EXPECT_EQ(titles, (std::vector<std::string>{"Confirmation", "Error"}));
}

}  // namespace
}  // namespace orbeta
