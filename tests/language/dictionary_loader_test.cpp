/*
 * Checks how TDictionaryLoader drives a TDictionary. A load shows the busy cursor, reads the file
 * and selects the stored language. It then copies the help-file number and the common string
 * numbers, translates menus, repaints and restores the cursor. The fixture replaces the four
 * window hooks with lambdas that append to one log string, so each test compares that string to
 * see which steps ran and in what order. Failed loads, setup mode, the run-time file fallback
 * through ORBETA_HOME and language switches are each checked for what they leave in the
 * dictionary.
 */
#include "language/dictionary_loader.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace orbeta {
namespace {

using test::ScopedEnv;
using test::TempDir;

// The entry numbers the main window gives its loader.
TCommonStrings MainWindowStrings() {
  // Each of the fifteen fields gets a different number, so a field copied into the wrong slot
  // shows up as a mismatch.
  TCommonStrings ids;
  ids.OkId = 200, ids.CancelId = 201, ids.HelpId = 304, ids.YesId = 311, ids.NoId = 307;
  ids.AbortId = 300, ids.RetryId = 309, ids.IgnoreId = 305, ids.AllId = 301, ids.NoToAllId = 308;
  ids.YesToAllId = 312, ids.WarningId = 310, ids.ErrorId = 303, ids.InformationId = 306;
  ids.ConfirmationId = 302;
  return ids;
}

// Writes a dictionary of two languages whose entry 200 reads "OK <tag>" / "Ok <tag>".
void WriteDictionary(const std::string& path, const std::string& tag) {
  TDictionary dictionary;
  dictionary.AddEntry(200, {"OK " + tag, "Ok " + tag});
  // SaveToFile writes to the name set here, so this call must come first.
  dictionary.SetFileName(path);
  dictionary.SaveToFile();
}

// A loader on its own dictionary whose hooks log what they were asked to do.
class DictionaryLoader : public ::testing::Test {
 protected:
  DictionaryLoader() {
    loader.ShowBusyCursor = [this] { log += "busy "; };
    loader.RestoreCursor = [this] { log += "normal "; };
    // Entry 200 is read when the hook runs, so the log shows which file and language were in force
    // when the menus were translated: "Ok a" means language 2 of file a.
    loader.TranslateMenus = [this] { log += "menus(" + dictionary.GetText(200) + ") "; };
    loader.RepaintAllForms = [this] { log += "repaint "; };
  }
  TempDir dir;
  TDictionary dictionary;
  // Members are built in declaration order, so the dictionary exists before the loader that works
  // on it is constructed.
  TDictionaryLoader loader{dictionary};
  std::string log;
};

TEST_F(DictionaryLoader, LoadsSelectsTheLanguageRunsTheWindowStepsAndCopiesTheNumbers) {
  WriteDictionary(dir.File("Orbeta.stm"), "a");
  loader.SetActiveLanguage(2);  // nothing loaded yet: only stored
  EXPECT_EQ(log, "");
  loader.HelpFileStringId = 98;
  loader.CommonStrings = MainWindowStrings();

  // The language stored earlier is applied before the menus hook runs, which is why the log
  // already shows the language 2 text.
  loader.LoadDictionary(dir.File("Orbeta.stm"));
  EXPECT_EQ(log, "busy menus(Ok a) repaint normal ");
  EXPECT_EQ(dictionary.ActiveLanguage(), 2);
  EXPECT_EQ(dictionary.HelpFileStringId(), 98);
  TCommonStrings expected = MainWindowStrings();
  expected.AllId = expected.NoToAllId = expected.YesToAllId = 0;  // never copied
  const TCommonStrings& ids = dictionary.CommonStrings();
  const std::int32_t TCommonStrings::*fields[] = {
      &TCommonStrings::OkId,      &TCommonStrings::CancelId,      &TCommonStrings::HelpId,
      &TCommonStrings::YesId,     &TCommonStrings::NoId,          &TCommonStrings::AbortId,
      &TCommonStrings::RetryId,   &TCommonStrings::IgnoreId,      &TCommonStrings::AllId,
      &TCommonStrings::NoToAllId, &TCommonStrings::YesToAllId,    &TCommonStrings::WarningId,
      &TCommonStrings::ErrorId,   &TCommonStrings::InformationId, &TCommonStrings::ConfirmationId};
  // Pointers to members let one loop compare every field, including the three expected to stay
  // zero.
  for (const auto field : fields) EXPECT_EQ(ids.*field, expected.*field);
}

TEST_F(DictionaryLoader, AFailedLoadRestoresTheCursorAndCopiesNothing) {
  WriteDictionary(dir.File("good.stm"), "a");
  loader.LoadDictionary(dir.File("good.stm"));
  test::WriteFile(dir.File("bad.stm"), "TPF0");
  loader.HelpFileStringId = 98;
  log.clear();
  // The four-byte file cannot be read, so the load throws. The cursor is still restored, but the
  // menus and repaint steps are skipped.
  EXPECT_THROW(loader.LoadDictionary(dir.File("bad.stm")), EReadError);
  EXPECT_EQ(log, "busy normal ");
  EXPECT_EQ(dictionary.GetText(200), "OK a");
  // The dictionary still holds 0, so the 98 set before the failing load never reached it.
  EXPECT_EQ(dictionary.HelpFileStringId(), 0);
}

TEST_F(DictionaryLoader, LoadsNothingWhileBeingSetUpThenTheRunTimeFile) {
  WriteDictionary(dir.File("Orbeta.stm"), "a");
  loader.BeginSetUp();
  loader.SetRunTimeFileName(dir.File("Orbeta.stm"));
  loader.SetDesignTimeFileName(dir.File("Orbeta.stm"));
  // While set up is open, neither the setters nor LoadDictionary touch the dictionary or call a
  // hook.
  loader.LoadDictionary(dir.File("Orbeta.stm"));
  EXPECT_EQ(dictionary.EntryCount(), 0);
  EXPECT_EQ(log, "");
  // Both names point to the same file, so the checks below hold whichever of them EndSetUp loads.
  loader.EndSetUp();
  EXPECT_EQ(dictionary.GetText(200), "OK a");
  EXPECT_EQ(dictionary.FileName(), dir.File("Orbeta.stm"));
}

TEST_F(DictionaryLoader, RunTimeFileNameFallsBackToTheProgramFolder) {
  TempDir program;
  ScopedEnv home("ORBETA_HOME", program.path());
  WriteDictionary(dir.File("Orbeta.stm"), "here");
  WriteDictionary(program.File("Orbeta.stm"), "program");

  loader.SetRunTimeFileName(dir.File("Orbeta.stm"));
  EXPECT_EQ(dictionary.GetText(200), "OK here");

  // The path does not exist, so the file of the same name in the ORBETA_HOME folder is loaded,
  // while the loader keeps the path it was given.
  loader.SetRunTimeFileName(dir.File("elsewhere/Orbeta.stm"));
  EXPECT_EQ(dictionary.GetText(200), "OK program");
  EXPECT_EQ(dictionary.FileName(), program.File("Orbeta.stm"));
  EXPECT_EQ(loader.RunTimeFileName(), dir.File("elsewhere/Orbeta.stm"));

  log.clear();
  loader.SetRunTimeFileName(dir.File("Other.stm"));  // nowhere: nothing happens
  // An empty name, like a file found nowhere, loads nothing and calls no hook.
  loader.SetRunTimeFileName("");
  EXPECT_EQ(log, "");
  EXPECT_EQ(dictionary.FileName(), program.File("Orbeta.stm"));
}

TEST_F(DictionaryLoader, ActiveLanguageSwitchesOnlyToALanguageTheDictionaryHas) {
  WriteDictionary(dir.File("Orbeta.stm"), "a");
  loader.LoadDictionary(dir.File("Orbeta.stm"));
  log.clear();
  // Switching after a load translates and repaints but does not touch the cursor.
  loader.SetActiveLanguage(2);
  EXPECT_EQ(log, "menus(Ok a) repaint ");
  EXPECT_EQ(dictionary.ActiveLanguage(), 2);

  log.clear();
  // Language 3 is not in the dictionary, so the dictionary stays at 2 while the loader remembers 3
  // for later loads.
  loader.SetActiveLanguage(3);
  EXPECT_EQ(log, "");
  EXPECT_EQ(dictionary.ActiveLanguage(), 2);
  EXPECT_EQ(loader.ActiveLanguage(), 3);

  // The next load resets the dictionary to language 1, and language 3 does not exist.
  loader.LoadDictionary(dir.File("Orbeta.stm"));
  EXPECT_EQ(dictionary.ActiveLanguage(), 1);
}

}  // namespace
}  // namespace orbeta
