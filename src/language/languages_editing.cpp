#include "language/languages_editing.h"

namespace orbeta {
namespace {

// Entries whose row label names what they stand for: the dictionary text and, for a series,
// the number to put after it.
struct LabelRule {
  std::int32_t first, last, step;  // the entries first, first + step, ... up to last
  int text;
  bool numbered;  // the position in the series (from 1), or the entry number for step 0
};

constexpr LabelRule kLabels[] = {
    {1, 79, 0, 176, true},    // a language's name: "Language n"
    {80, 88, 2, 174, true},   // the link buttons' captions: "Button caption 1..5"
    {81, 89, 2, 175, true},   // their addresses: "Button address 1..5"
    {90, 90, 1, 177, false},  // "Extension window"
    {98, 98, 1, 178, false},  // "Help file"
    {99, 99, 1, 179, false},  // "Site list"
};

}  // namespace

LanguageDeletion CheckLanguageDeletion(int languageCount, int languageInUse, int language, int startLanguage) {
  if (languageCount <= 1) return LanguageDeletion::OnlyLanguage;
  if (language == languageInUse) return LanguageDeletion::InUse;
  if (language == startLanguage) return LanguageDeletion::StartLanguage;
  return LanguageDeletion::Allowed;
}

int LanguageInUseAfterDeletion(int languageInUse, int deleted) {
  return deleted < languageInUse ? languageInUse - 1 : languageInUse;
}

LanguageDeletion DeleteLanguageInUse(TDictionary& dictionary, TDictionaryLoader* loader, std::int32_t& languageInUse,
                                     int language, std::int32_t* startLanguage) {
  const LanguageDeletion check =
      CheckLanguageDeletion(dictionary.LanguageCount(), languageInUse, language, startLanguage ? *startLanguage : 0);
  if (check != LanguageDeletion::Allowed) return check;
  if (language < 1 || language > dictionary.LanguageCount()) throw EInvalidIndex();
  languageInUse = LanguageInUseAfterDeletion(languageInUse, language);
  if (startLanguage) *startLanguage = LanguageInUseAfterDeletion(*startLanguage, language);
  // The active language moves with the deletion, so listeners read the texts in use.
  dictionary.DeleteLanguageKeepingActive(static_cast<TLanguage>(language));
  if (loader && languageInUse >= 1 && languageInUse <= 0xFFFF)
    loader->SetActiveLanguage(static_cast<TLanguage>(languageInUse));
  return LanguageDeletion::Allowed;
}

std::string EntryLabel(const TDictionary& dictionary, std::int32_t number) {
  for (const LabelRule& rule : kLabels) {
    if (number < rule.first || number > rule.last) continue;
    if (rule.step > 1 && (number - rule.first) % rule.step != 0) continue;
    if (!rule.numbered) return dictionary.GetText(rule.text);
    const std::int32_t shown = rule.step == 0 ? number : (number - rule.first) / rule.step + 1;
    return dictionary.GetText(rule.text) + " " + std::to_string(shown);
  }
  return std::to_string(number);
}

std::string NumberedLanguage(const TDictionary& dictionary, int language) {
  return dictionary.GetText(text::kLanguageNumbered) + " " + std::to_string(language);
}

std::string LanguageHeading(const TDictionary& dictionary, int language) {
  if (const int position = dictionary.IndexOfNumber(language); position > 0) {
    const TMultiLingualStr& entry = dictionary.EntryAt(position);
    const int active = dictionary.ActiveLanguage();
    if (active <= entry.StringCount() && !entry.String(active).empty()) return entry.String(active);
  }
  return NumberedLanguage(dictionary, language);
}

void FillLanguagesTable(const TDictionary& dictionary, GridTable& table) {
  const int languages = dictionary.LanguageCount();
  table.ResizeColumns(languages + 1);
  table.ResizeRows(dictionary.EntryCount() + 1);
  table.SetCell(0, 0, dictionary.GetText(text::kEntryNumber));
  for (int language = 1; language <= languages; ++language)
    table.SetCell(language, 0, LanguageHeading(dictionary, language));
  for (int row = 1; row <= dictionary.EntryCount(); ++row) {
    const TMultiLingualStr& entry = dictionary.EntryAt(row);
    table.SetCell(0, row, EntryLabel(dictionary, entry.Number()));
    for (int language = 1; language <= languages; ++language) table.SetCell(language, row, entry.String(language));
  }
}

}  // namespace orbeta
