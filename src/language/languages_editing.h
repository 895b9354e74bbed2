// The languages editor without its window: the grid's texts from the dictionary, and the rules
// for deleting a language while one of them is in use.
#pragma once

#include <cstdint>
#include <string>

#include "language/dictionary.h"
#include "language/dictionary_loader.h"
#include "lists/grid_table.h"

namespace orbeta {

// The dictionary texts of the languages editor and its two dialogs.
namespace text {
inline constexpr int kEntryNumber = 570;        // "Number": over the row labels
inline constexpr int kLanguageNumbered = 571;   // "Language", before a language's number
inline constexpr int kEntries = 572;            // "Entries:"
inline constexpr int kDictionaryChanged = 573;  // "The dictionary has been changed."
inline constexpr int kSaveChanges = 574;        // "Do you want to save the changes?"
inline constexpr int kTextNotFound = 575;       // "Text not found."
inline constexpr int kAddLanguage = 576;        // "Add language"
inline constexpr int kLanguageToCopy = 577;     // "Language to copy:"
inline constexpr int kOnlyLanguage = 578;       // "The only language of the dictionary cannot be deleted."
inline constexpr int kAddAnotherFirst = 579;    // "Add another language first."
inline constexpr int kDeleteLanguage = 580;     // "Delete language"
inline constexpr int kLanguageToDelete = 581;   // "Language to delete:"
inline constexpr int kSave = 582;               // "Save"
inline constexpr int kFind = 583;               // "Find"
inline constexpr int kQuit = 584;               // "Quit"
inline constexpr int kLanguagesEditor = 585;    // "Languages editor"
inline constexpr int kFindLanguage = 586;       // "Language:"
inline constexpr int kSearchFor = 587;          // "Search for:"
inline constexpr int kLanguageInUse = 588;      // "The language in use cannot be deleted."
inline constexpr int kUnstorableText = 906;     // "The file cannot hold some characters typed in this field:"
inline constexpr int kStartLanguage = 905;      // "The language the kiosk starts in cannot be deleted..."
}  // namespace text

// Whether a language may be deleted: never the only one, never the one in use, never the one
// the settings start the kiosk in (`startLanguage`, 0 when none is known).
enum class LanguageDeletion { Allowed, OnlyLanguage, InUse, StartLanguage };
LanguageDeletion CheckLanguageDeletion(int languageCount, int languageInUse, int language, int startLanguage = 0);

// The number of the language in use once `deleted` (another language) is gone: one lower when
// the deleted language lay below it.
int LanguageInUseAfterDeletion(int languageInUse, int deleted);

// Deletes `language` unless CheckLanguageDeletion refuses it. The language in use
// (`languageInUse`, the "Language" setting) keeps its texts: its number moves in the setting,
// the dictionary and the loader (when given) together, before anything reads a text again.
// The language the settings start in (when given) moves with its texts as well.
LanguageDeletion DeleteLanguageInUse(TDictionary& dictionary, TDictionaryLoader* loader, std::int32_t& languageInUse,
                                     int language, std::int32_t* startLanguage = nullptr);

// The label of the row of entry `number`, in the dictionary's active language: what the entry
// stands for ("Language 3", "Button caption 2", ...) or its number.
std::string EntryLabel(const TDictionary& dictionary, std::int32_t number);
// "Language" and the number, as the dialogs list the languages.
std::string NumberedLanguage(const TDictionary& dictionary, int language);
// The heading of a language's column: the text of the entry numbered as the language (entries
// 1, 2, 3... name the languages) in the active language; NumberedLanguage when it is empty or
// absent.
std::string LanguageHeading(const TDictionary& dictionary, int language);

// The grid of the editor: row 0 the headings (with "Number" over the labels), then one row per
// entry in position order; column 0 the row labels, column c the texts of language c.
void FillLanguagesTable(const TDictionary& dictionary, GridTable& table);

}  // namespace orbeta
