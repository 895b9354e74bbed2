// Accelerator letters, language names, and the texts of the translated message box.
#include "language/short_cut_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/message_texts.h"

namespace orbeta {
namespace {

// One builder run: the captions given in order, and what BuildCaption returns for each.
struct CaptionCase {
  std::vector<std::string> given;
  std::vector<std::string> built;
};

TEST(ShortCutBuilder, GivesEachCaptionOfABuilderItsOwnLetter) {
  // Letters are shared across one builder: "Open" takes O, so "Options" falls to p and "Print" to
  // r. Ampersands already in a caption, doubled ones too, are dropped first, so the three
  // "Fichier" captions take F, i and c. A caption whose letters are all taken, such as "bAc",
  // comes back unchanged.
  const CaptionCase cases[] = {
      {{"Open", "Options", "Print"}, {"&Open", "O&ptions", "P&rint"}},
      {{"&Fichier", "Fic&hier", "F&&ichier"}, {"&Fichier", "F&ichier", "Fi&chier"}},  // rebuilt from scratch
      {{"123", "A"}, {"123", "&A"}},                                                  // no letter: nothing recorded
      {{"\xC9t\xE9"}, {"\xC9&t\xE9"}},                                  // "Été": only ASCII letters count
      {{"abc", "ABC", "Cab", "bAc"}, {"&abc", "A&BC", "&Cab", "bAc"}},  // case does not tell letters apart
      {{"", "Ok"}, {"", "&Ok"}},
  };
  for (const CaptionCase& c : cases) {
    TShortCutBuilder builder;
    std::vector<std::string> built;
    for (const std::string& caption : c.given) built.push_back(builder.BuildCaption(caption));
    EXPECT_EQ(built, c.built) << c.given.front();
  }
}

TEST(ShortCutBuilder, RecordsOnlyTheCaptionsThatGotALetter) {
  TShortCutBuilder builder;
  // "12" has no letter, so it is left out of Captions. "on" still gets o, because only N was used
  // before it.
  for (const char* caption : {"No", "on", "12", "Yes"}) builder.BuildCaption(caption);
  EXPECT_EQ(builder.Captions(), (std::vector<std::string>{"&No", "&on", "&Yes"}));
}

// The program's first entries: each language's name in French, English and German.
TDictionary Languages() {
  TDictionary dictionary;
  dictionary.AddEntry(1, {"Fran\xE7"
                          "ais",
                          "French", "Franz\xF6sisch"});
  dictionary.AddEntry(2, {"Anglais", "English", "Englisch"});
  dictionary.AddEntry(3, {"Allemand", "German", "Deutsch"});
  return dictionary;
}

TEST(LanguageName, IsTheOwnNameWithTheActiveLanguagesNameForIt) {
  TDictionary dictionary = Languages();
  dictionary.SelectLanguage(3);
  // The own name is the entry in its own language's column, followed by three spaces and the name
  // in the active language in parentheses. Entry 1 in language 1 is the French name; in language 3
  // it is the German one.
  EXPECT_EQ(LanguageName(1, dictionary),
            "Fran\xE7"
            "ais   (Franz\xF6sisch)");
  EXPECT_EQ(LanguageName(2, dictionary), "English   (Englisch)");
  EXPECT_EQ(LanguageName(3, dictionary), "Deutsch   (Deutsch)");
  EXPECT_EQ(dictionary.ActiveLanguage(), 3) << "read without switching";
  EXPECT_EQ(LanguageName(4, dictionary), "") << "a language the dictionary has not";

  TDictionary one;
  one.AddEntry(1, {""});
  EXPECT_EQ(LanguageName(1, one), "") << "an empty own name and no translation";
  // With a single language, both parts come from the same text.
  one.SetText(1, "Solo");
  EXPECT_EQ(LanguageName(1, one), "Solo   (Solo)");
}

TEST(Dictionary, TellsItsListenersOfEveryChangeOfLanguage) {
  TDictionary dictionary = Languages();
  int heard = 0;
  // The returned id is what RemoveChangeListener takes to stop the calls.
  const int id = dictionary.AddChangeListener([&] { ++heard; });
  dictionary.SelectLanguage(2);
  dictionary.SelectLanguage(2);  // no change
  // Language 9 does not exist in this three-language dictionary, so nothing changes and no
  // listener is called.
  dictionary.SelectLanguage(9);  // ignored
  EXPECT_EQ(heard, 1);
  // Adding a language and deleting one each count as a change, taking the count from 1 to 3.
  dictionary.AddLanguage(1);
  dictionary.DeleteLanguage(4);
  EXPECT_EQ(heard, 3);
  dictionary.RemoveChangeListener(id);
  dictionary.SelectLanguage(1);
  EXPECT_EQ(heard, 3);
}

TEST(MessageTexts, TitlesAndButtonsComeFromTheDictionaryInOrderWithOwnLetters) {
  TDictionary dictionary;
  const std::pair<int, const char*> texts[] = {
      {200, "&Ok"},
      {201, "&Annuler"},
      {300, "&Abandonner"},
      {302, "Confirmation"},
      {303, "Erreur"},
      {304, "&Aide"},
      {305, "&Ignorer"},
      {306, "Information"},
      {307, "&Non"},
      {309,
       "&R\xE9"
       "essayer"},
      {310, "Avertissement"},
      {311, "&Oui"},
  };
  // Each entry holds one language's text. The ampersands stored here are stripped, and letters are
  // given again when the buttons are built.
  for (const auto& [number, text] : texts) dictionary.AddEntry(number, {text});

  EXPECT_EQ(MessageBoxTitle(MsgDlgType::Warning, dictionary), "Avertissement");
  EXPECT_EQ(MessageBoxTitle(MsgDlgType::Error, dictionary), "Erreur");
  EXPECT_EQ(MessageBoxTitle(MsgDlgType::Information, dictionary), "Information");
  EXPECT_EQ(MessageBoxTitle(MsgDlgType::Confirmation, dictionary), "Confirmation");
  // The custom box's title is fixed and is not looked up in the dictionary.
  EXPECT_EQ(MessageBoxTitle(MsgDlgType::Custom, dictionary), "Orbeta");

  const auto captions = [&](unsigned buttons) {
    std::vector<std::pair<unsigned, std::string>> result;
    for (const MessageBoxButton& button : MessageBoxButtons(buttons, dictionary))
      result.emplace_back(button.button, button.caption);
    return result;
  };
  using Captions = std::vector<std::pair<unsigned, std::string>>;
  EXPECT_EQ(captions(mbOK), (Captions{{mbOK, "&Ok"}}));
  // Buttons come back in a fixed order, not in the order of their bits: Yes, No, then Cancel.
  EXPECT_EQ(captions(mbCancel | mbNo | mbYes), (Captions{{mbYes, "&Oui"}, {mbNo, "&Non"}, {mbCancel, "&Annuler"}}));
  // One builder for the box: "Aide" and "Abandonner" give way to "Annuler"'s A.
  EXPECT_EQ(captions(mbHelp | mbAll | mbIgnore | mbRetry | mbAbort | mbCancel | mbOK),
            (Captions{{mbOK, "&Ok"},
                      {mbCancel, "&Annuler"},
                      {mbAbort, "A&bandonner"},
                      {mbRetry,
                       "&R\xE9"
                       "essayer"},
                      {mbIgnore, "&Ignorer"},
                      {mbAll, ""},
                      {mbHelp, "Ai&de"}}));

  // Numbers set on the dictionary win over the standard ones.
  TCommonStrings ids;
  ids.OkId = 311;
  ids.ErrorId = 310;
  dictionary.SetCommonStrings(ids);
  // The ids replace the standard numbers for OK and Error only, so OK now shows entry 311 and the
  // Error title shows entry 310.
  EXPECT_EQ(captions(mbOK), (Captions{{mbOK, "&Oui"}}));
  EXPECT_EQ(MessageBoxTitle(MsgDlgType::Error, dictionary), "Avertissement");
}

TEST(MessageTexts, EnterAndEscapeButtons) {
  struct Case {
    unsigned buttons;
    MsgDlgButton enter;
    MsgDlgButton escape;
  };
  const Case cases[] = {
      {mbOK, mbOK, mbOK},
      {mbYes | mbNo, mbYes, mbNo},
      {mbYes | mbNo | mbCancel, mbYes, mbCancel},
      {mbOK | mbCancel, mbOK, mbCancel},
      {mbAbort | mbRetry | mbIgnore, mbRetry, MsgDlgButton{0}},
      {mbIgnore | mbHelp, mbIgnore, MsgDlgButton{0}},
  };
  for (const Case& c : cases) {
    // In these cases Enter goes to Yes, OK, Retry or Ignore. Escape picks Cancel over No, and OK
    // when it is the only button. With none of these, as with Abort, Retry and Ignore, Escape
    // gives 0.
    EXPECT_EQ(DefaultMessageBoxButton(c.buttons), c.enter) << c.buttons;
    EXPECT_EQ(EscapeMessageBoxButton(c.buttons), c.escape) << c.buttons;
  }
}

}  // namespace
}  // namespace orbeta
