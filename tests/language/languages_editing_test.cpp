/*
 * Tests the language editing helpers on an in-memory dictionary. CheckLanguageDeletion and
 * LanguageInUseAfterDeletion give the rules. DeleteLanguageInUse applies them to the dictionary,
 * an optional loader and the caller's language numbers. EntryLabel and FillLanguagesTable turn
 * entries into labels and grid cells. Entries 1 to 3 name the languages, so the table's headings
 * come from them in the active language.
 */
#include "language/languages_editing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orbeta {
namespace {

// Languages French, English, German; the texts the grid's labels use, and one ordinary entry.
TDictionary ThreeLanguages() {
  TDictionary dictionary;
  // Split after \xE7 so the hex escape does not swallow the a that follows.
  dictionary.AddEntry(1, {"Fran\xE7"
                          "ais",
                          "French", "Franz\xF6sisch"});
  dictionary.AddEntry(2, {"Anglais", "English", "Englisch"});
  dictionary.AddEntry(3, {"Allemand", "German", "Deutsch"});
  dictionary.AddEntry(174, {"Libell\xE9", "Button caption", "Beschriftung"});
  dictionary.AddEntry(175, {"Adresse", "Button address", "Adresse"});
  dictionary.AddEntry(176, {"Langue", "Language", "Sprache"});
  dictionary.AddEntry(177, {"Fen\xEAtre", "Extension window", "Fenster"});
  dictionary.AddEntry(178, {"Aide", "Help file", "Hilfe"});
  dictionary.AddEntry(179, {"Liste", "Site list", "Liste"});
  // Split after \xE9 for the same reason: e is a hex digit.
  dictionary.AddEntry(216, {"Liste enregistr\xE9"
                            "e",
                            "List saved", "Liste gespeichert"});
  dictionary.AddEntry(570, {"N\xB0", "Number", "Nummer"});
  dictionary.AddEntry(571, {"Langue", "Language", "Sprache"});
  return dictionary;
}

TEST(LanguagesEditing, DeletionRules) {
  struct Case {
    int count, inUse, language;
    LanguageDeletion check;
    int inUseAfter;  // when allowed
  };
  // A count of 1 or 0 is refused first, and deleting the language in use is refused. Deleting
  // below it lowers it by one, so 3/3/1 gives 2, while deleting above it leaves it, so 3/2/3 keeps
  // 2.
  const Case cases[] = {
      {1, 1, 1, LanguageDeletion::OnlyLanguage, 1}, {0, 1, 1, LanguageDeletion::OnlyLanguage, 1},
      {3, 2, 2, LanguageDeletion::InUse, 2},        {3, 3, 1, LanguageDeletion::Allowed, 2},
      {3, 2, 1, LanguageDeletion::Allowed, 1},      {3, 1, 2, LanguageDeletion::Allowed, 1},
      {3, 2, 3, LanguageDeletion::Allowed, 2},
  };
  for (const Case& c : cases) {
    const std::string name = std::to_string(c.count) + "/" + std::to_string(c.inUse) + "/" + std::to_string(c.language);
    EXPECT_EQ(CheckLanguageDeletion(c.count, c.inUse, c.language), c.check) << name;
    if (c.check == LanguageDeletion::Allowed) {
      // Only allowed cases have a renumbered language to check.
      EXPECT_EQ(LanguageInUseAfterDeletion(c.inUse, c.language), c.inUseAfter) << name;
    }
  }
}

// Deleting a language below the one in use moves the setting, the dictionary and the loader
// down together: whoever hears of the change reads the texts in use, never a missing language.
TEST(LanguagesEditing, DeletingBelowTheLanguageInUseKeepsItsTexts) {
  TDictionary dictionary = ThreeLanguages();
  TDictionaryLoader loader(dictionary);
  loader.SetActiveLanguage(3);
  std::int32_t inUse = 3;
  std::vector<std::string> heard;
  // The listener reads entry 216 in whatever language is active when it fires.
  dictionary.AddChangeListener([&] { heard.push_back(dictionary.GetText(216)); });

  EXPECT_EQ(DeleteLanguageInUse(dictionary, &loader, inUse, 1), LanguageDeletion::Allowed);
  EXPECT_EQ(inUse, 2);
  EXPECT_EQ(dictionary.ActiveLanguage(), 2);
  EXPECT_EQ(loader.ActiveLanguage(), 2);
  EXPECT_EQ(dictionary.LanguageCount(), 2);
  // One notice, already in German: the language was renumbered from 3 to 2 before the listener
  // ran.
  EXPECT_EQ(heard, std::vector<std::string>{"Liste gespeichert"});

  // Above the language in use: nothing moves.
  dictionary.AddLanguage(1);
  // Language 3 is the copy just added, above the language in use.
  EXPECT_EQ(DeleteLanguageInUse(dictionary, &loader, inUse, 3), LanguageDeletion::Allowed);
  EXPECT_EQ(inUse, 2);
  EXPECT_EQ(dictionary.GetText(216), "Liste gespeichert");
}

TEST(LanguagesEditing, RefusedDeletionsChangeNothing) {
  TDictionary dictionary = ThreeLanguages();
  dictionary.SelectLanguage(2);
  std::int32_t inUse = 2;
  // A null loader is accepted; the language in use is refused and nothing is deleted.
  EXPECT_EQ(DeleteLanguageInUse(dictionary, nullptr, inUse, 2), LanguageDeletion::InUse);
  EXPECT_EQ(dictionary.LanguageCount(), 3);
  // Language 4 does not exist among three, which throws and leaves inUse as it was.
  EXPECT_THROW(DeleteLanguageInUse(dictionary, nullptr, inUse, 4), EInvalidIndex);
  EXPECT_EQ(inUse, 2);

  TDictionary single;
  single.AddEntry(216, {"List saved"});
  std::int32_t one = 1;
  EXPECT_EQ(DeleteLanguageInUse(single, nullptr, one, 1), LanguageDeletion::OnlyLanguage);
  EXPECT_EQ(single.LanguageCount(), 1);
}

// The visitor switched to French while the settings start the kiosk in German: German stays,
// and its number follows a deletion below it.
TEST(LanguagesEditing, TheStartLanguageIsKeptAndRenumbered) {
  TDictionary dictionary = ThreeLanguages();
  dictionary.SelectLanguage(1);
  std::int32_t inUse = 1, start = 3;
  // The start language is refused with its own result, even though it is not the language in use.
  EXPECT_EQ(DeleteLanguageInUse(dictionary, nullptr, inUse, 3, &start), LanguageDeletion::StartLanguage);
  EXPECT_EQ(dictionary.LanguageCount(), 3);
  // Language 2 lies below start 3 and above in-use 1, so only start moves down.
  EXPECT_EQ(DeleteLanguageInUse(dictionary, nullptr, inUse, 2, &start), LanguageDeletion::Allowed);
  EXPECT_EQ(start, 2);
  EXPECT_EQ(inUse, 1);
  // The renumbered start still points at the German text.
  EXPECT_EQ(dictionary.EntryAt(dictionary.IndexOfNumber(216)).String(start), "Liste gespeichert");
}

TEST(LanguagesEditing, RowLabelsSayWhatAnEntryStandsFor) {
  TDictionary dictionary = ThreeLanguages();
  dictionary.SelectLanguage(2);
  // Labels come out in English because language 2 is active; numbers with no special meaning,
  // including 0, fall back to the number itself.
  const std::pair<std::int32_t, const char*> cases[] = {
      {1, "Language 1"},
      {79, "Language 79"},
      {80, "Button caption 1"},
      {88, "Button caption 5"},
      {81, "Button address 1"},
      {89, "Button address 5"},
      {90, "Extension window"},
      {98, "Help file"},
      {99, "Site list"},
      {91, "91"},
      {216, "216"},
      {0, "0"},
  };
  for (const auto& [number, label] : cases) EXPECT_EQ(EntryLabel(dictionary, number), label) << number;
}

TEST(LanguagesEditing, TheTableShowsEveryTextUnderItsLanguage) {
  TDictionary dictionary = ThreeLanguages();
  dictionary.SelectLanguage(3);
  // Copies language 2 as language 4, giving four language columns after the number column.
  dictionary.AddLanguage(2);
  GridTable table;
  FillLanguagesTable(dictionary, table);
  ASSERT_EQ(table.ColCount(), 5);
  // Row 0 holds the headings, so the entry at position p sits in row p.
  ASSERT_EQ(table.RowCount(), dictionary.EntryCount() + 1);
  EXPECT_EQ(table.Cell(0, 0), "Nummer");
  EXPECT_EQ(table.Cell(1, 0), "Franz\xF6sisch");
  EXPECT_EQ(table.Cell(3, 0), "Deutsch");
  // A language that no entry names falls back to a generic heading with its number.
  EXPECT_EQ(table.Cell(4, 0), "Sprache 4") << "no entry names language 4";
  const int row = dictionary.IndexOfNumber(216);
  EXPECT_EQ(table.Cell(0, row), "216");
  // Language 4 is a copy of 2, so below the headings both columns match row by row.
  for (int r = 1; r < table.RowCount(); ++r) EXPECT_EQ(table.Cell(4, r), table.Cell(2, r)) << r;
  EXPECT_EQ(table.Cell(1, row),
            "Liste enregistr\xE9"
            "e");
}

}  // namespace
}  // namespace orbeta
