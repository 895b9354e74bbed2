// The list of languages, with the program's dictionary.
#include "language/language_list.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <string>
#include <vector>

#include "language/dictionary.h"

namespace orbeta {
namespace {

using Lines = std::vector<Glib::ustring>;

class LanguageListTest : public testing::Test {
 protected:
  // Entry 316 tells whether the program's file is already in the shared dictionary, so it is
  // loaded only once per process. Language 3 is then selected for the texts in parentheses.
  void SetUp() override {
    if (Dictionary().IndexOfNumber(316) == 0) Dictionary().LoadFromFile(std::string(ORBETA_BIN_DIR) + "/Orbeta.stm");
    Dictionary().SelectLanguage(3);
  }
  void TearDown() override { Dictionary().SelectLanguage(savedLanguage_); }
  // Read when the fixture is built, before SetUp changes the language, and put back in TearDown.
  TLanguage savedLanguage_ = Dictionary().ActiveLanguage();
};

TEST_F(LanguageListTest, FollowsTheActiveLanguageAndKeepsTheSelection) {
  TWsListBox list;
  // Each line holds entry i's text in language i, then entry i's text in the active language in
  // parentheses.
  EXPECT_EQ(list.Lines(), (Lines{"Fran\u00e7ais   (Franz\u00f6sisch)", "English   (Englisch)", "Deutsch   (Deutsch)"}));
  // 0 means no language is selected.
  EXPECT_EQ(list.SelectedLanguage(), 0);
  list.SetSelectedLanguage(2);
  EXPECT_EQ(list.SelectedLanguage(), 2);

  Dictionary().SelectLanguage(1);
  EXPECT_EQ(list.Lines(), (Lines{"Fran\u00e7ais   (Fran\u00e7ais)", "English   (Anglais)", "Deutsch   (Allemand)"}));
  EXPECT_EQ(list.SelectedLanguage(), 2) << "kept across the refill";

  list.SetSelectedLanguage(0);
  EXPECT_EQ(list.SelectedLanguage(), 0);
  // Language 9 does not exist, so the selection stays at 0.
  list.SetSelectedLanguage(9);
  EXPECT_EQ(list.SelectedLanguage(), 0);
}

TEST_F(LanguageListTest, SelectingInAListOfAnEmptyDictionaryFillsItFirst) {
  TDictionary dictionary;
  TWsListBox list(dictionary);
  EXPECT_TRUE(list.Lines().empty());
  dictionary.AddEntry(1, {"Fran\xE7"
                          "ais",
                          "French"});
  dictionary.AddEntry(2, {"Anglais", "English"});
  // The list was empty when built; selecting fills it from the entries added since.
  list.SetSelectedLanguage(2);
  EXPECT_EQ(list.Lines(), (Lines{"Fran\u00e7ais   (Fran\u00e7ais)", "English   (Anglais)"}));
  EXPECT_EQ(list.SelectedLanguage(), 2);
}

}  // namespace
}  // namespace orbeta
