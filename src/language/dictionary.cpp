/*
 * Keeps the program's interface texts as numbered entries, each holding one text per language, and
 * loads and saves them as one object stream object. A TPCharHolder holds one text, a
 * TMultiLingualStr holds an entry number and an unordered list of holders, and TDictionary holds a
 * TArray of entries ordered by number through CompareMultiLingualStr. Loading reads the whole
 * file, checks its class, compare function and language counts, and only then replaces the
 * entries. Saving sorts and writes the whole array. Changes of the active language or of the set
 * of languages end by notifying the listeners.
 */
#include "language/dictionary.h"

#include <algorithm>
#include <mutex>
#include <optional>

#include "platform/atomic_file.h"
#include "platform/codepage.h"
#include "platform/paths.h"

namespace orbeta {
namespace {

// With a non-zero growth step, a full entries array grows by 500 instead of raising
// EContainerIsFull.
constexpr std::int32_t kEntriesCapacity = 500;
constexpr std::int32_t kEntriesGrowthStep = 500;

// The item as the class a compare function takes; a stream can pair any item class with any
// compare function, so the class is checked.
template <class Item>
const Item& As(const TStreamable& item) {
  // The pointer form of dynamic_cast gives null for another class, so the result is
  // EInvalidObjectType rather than std::bad_cast.
  const auto* typed = dynamic_cast<const Item*>(&item);
  if (!typed) throw EInvalidObjectType();
  return *typed;
}

const TMultiLingualStr& AsEntry(const TStreamable& item) { return As<TMultiLingualStr>(item); }

// Every entry must have the texts of the same languages, at least one.
void CheckLanguageCounts(const TArray& entries) {
  if (entries.Count() == 0) return;
  // The first entry sets the expected count: with entries of 3, 3 and 2 texts, the third raises an
  // error naming 2 against 3.
  const int languages = AsEntry(entries.At(1)).StringCount();
  for (int i = 1; i <= entries.Count(); ++i) {
    const TMultiLingualStr& entry = AsEntry(entries.At(i));
    // Without this check, a file whose entries all have 0 texts would pass the equality test
    // below.
    if (entry.StringCount() == 0)
      throw EInvalidDictionary("Dictionary entry " + std::to_string(entry.Number()) + " has no texts");
    if (entry.StringCount() != languages)
      throw EInvalidDictionary("Dictionary entry " + std::to_string(entry.Number()) + " has " +
                               std::to_string(entry.StringCount()) + " texts where the first entry has " +
                               std::to_string(languages));
  }
}

}  // namespace

void RegisterLanguageClasses() {
  static std::once_flag once;
  // RegisterContainerClasses raises EDuplicateRegisteredClass when called twice, so the once flag
  // makes later calls, from any thread, do nothing.
  std::call_once(once, [] {
    RegisterContainerClasses();
    RegisterStreamable("TMultiLingualStr", {&TMultiLingualStr::Read}, {&TMultiLingualStr::Write});
    RegisterStreamable("TPCharHolder", {&TPCharHolder::Read}, {&TPCharHolder::Write});
    RegisterCompareFunc("CompareMultiLingualStr", &CompareMultiLingualStr);
    RegisterCompareFunc("ComparePCharHolder", &ComparePCharHolder);
  });
}

// ---- TPCharHolder ----

void TPCharHolder::SetText(std::string_view text) { text_ = text.substr(0, text.find('\0')); }

std::unique_ptr<TStreamable> TPCharHolder::Read(TObjectReader& in) {
  return std::make_unique<TPCharHolder>(in.ReadText());
}

void TPCharHolder::Write(const TStreamable& object, TObjectWriter& out) {
  out.WriteText(static_cast<const TPCharHolder&>(object).text_);
}

int ComparePCharHolder(const TStreamable& first, const TStreamable& second) {
  // std::string compares its bytes as unsigned char.
  const int order = As<TPCharHolder>(first).Text().compare(As<TPCharHolder>(second).Text());
  // Maps the sign of std::string::compare onto the three compare constants.
  return order < 0 ? kCompareSmaller : order > 0 ? kCompareGreater : kCompareEqual;
}

// ---- TMultiLingualStr ----

TMultiLingualStr::TMultiLingualStr(std::int32_t number) : number_(number), strings_("TPCharHolder", &CompareLess) {}

TMultiLingualStr::TMultiLingualStr(std::int32_t number, const std::vector<std::string>& texts)
    : TMultiLingualStr(number) {
  // Texts are appended in order, so texts[0] becomes language 1; CompareLess makes Add append.
  for (const std::string& text : texts) AddString(text);
}

const std::string& TMultiLingualStr::String(int language) const {
  // At raises EInvalidIndex outside 1 to StringCount; the cast relies on the list holding only
  // TPCharHolder items, which the list's item class and Read enforce.
  return static_cast<const TPCharHolder&>(strings_.At(language)).Text();
}

void TMultiLingualStr::SetString(int language, std::string_view text) {
  static_cast<TPCharHolder&>(strings_.At(language)).SetText(text);
}

void TMultiLingualStr::AddString(std::string_view text) { strings_.Add(std::make_unique<TPCharHolder>(text)); }

void TMultiLingualStr::DeleteString(int language) { strings_.Delete(language); }

std::unique_ptr<TStreamable> TMultiLingualStr::Read(TObjectReader& in) {
  // The number is read before the list, the same order in which Write writes them.
  auto entry = std::make_unique<TMultiLingualStr>(in.ReadInteger());
  std::unique_ptr<TStreamable> strings = in.ReadObject();
  auto* list = dynamic_cast<TUnorderedList*>(strings.get());
  // Anything but a TUnorderedList of TPCharHolder is refused, so String and SetString can cast
  // their items without a check.
  if (!list || list->ItemClass() != "TPCharHolder") throw EInvalidObjectType();
  entry->strings_ = std::move(*list);
  return entry;
}

void TMultiLingualStr::Write(const TStreamable& object, TObjectWriter& out) {
  const auto& entry = static_cast<const TMultiLingualStr&>(object);
  out.WriteInteger(entry.number_);
  out.WriteObject(entry.strings_);
}

int CompareMultiLingualStr(const TStreamable& first, const TStreamable& second) {
  const std::int32_t a = AsEntry(first).Number();
  const std::int32_t b = AsEntry(second).Number();
  return a < b ? kCompareSmaller : a > b ? kCompareGreater : kCompareEqual;
}

// ---- TDictionary ----

TDictionary::TDictionary()
    : entries_("TMultiLingualStr", &CompareMultiLingualStr, kEntriesCapacity, kEntriesGrowthStep) {
  RegisterLanguageClasses();
}

int TDictionary::LanguageCount() const { return entries_.Count() == 0 ? 0 : AsEntry(entries_.At(1)).StringCount(); }

// The key entry has no texts; CompareMultiLingualStr looks only at numbers, so it matches any
// entry with this number.
int TDictionary::IndexOfNumber(std::int32_t number) const { return entries_.IndexOf(TMultiLingualStr(number)); }

const TMultiLingualStr& TDictionary::EntryAt(int position) const { return AsEntry(entries_.At(position)); }

std::int32_t TDictionary::NumberAt(int position) const { return EntryAt(position).Number(); }

TMultiLingualStr& TDictionary::Entry(std::int32_t number) {
  const int position = IndexOfNumber(number);
  if (position == 0) throw EInvalidIndex();
  return static_cast<TMultiLingualStr&>(entries_.At(position));
}

std::string TDictionary::GetText(std::int32_t number) const {
  // Number 0 gives an empty text without a lookup.
  if (number == 0) return {};
  const int position = IndexOfNumber(number);
  return position == 0 ? std::string() : EntryAt(position).String(activeLanguage_);
}

void TDictionary::SetText(std::int32_t number, std::string_view text) {
  Entry(number).SetString(activeLanguage_, text);
}

void TDictionary::SetTextIn(TLanguage language, std::int32_t number, std::string_view text) {
  Entry(number).SetString(language, text);
}

int TChangeListeners::Add(std::function<void()> listener) {
  // Ids start at 1 and only grow, so a removed id is never given out again.
  listeners_.emplace(++lastId_, std::move(listener));
  return lastId_;
}

void TChangeListeners::Notify() const {
  // The ids are collected first and each one is looked up again, so a listener that removes itself
  // or another neither breaks the loop nor leaves a removed listener to be called.
  std::vector<int> ids;
  for (const auto& listener : listeners_) ids.push_back(listener.first);
  for (const int id : ids)
    if (const auto found = listeners_.find(id); found != listeners_.end()) {
      const std::function<void()> listener = found->second;  // it may remove itself
      listener();
    }
}

void TDictionary::SelectLanguage(TLanguage language) {
  // With 3 languages, selecting 4 or 0 is ignored, and so is the active language itself; none of
  // these notifies.
  if (language == activeLanguage_ || language == 0 || language > LanguageCount()) return;
  activeLanguage_ = language;
  listeners_.Notify();
}

void TDictionary::LoadFromFile(const std::string& fileName) {
  if (FileExists(fileName)) {
    const std::optional<std::string> bytes = ReadWholeFile(fileName);
    if (!bytes) throw std::runtime_error("Cannot read the dictionary file \"" + fileName + "\"");
    const std::unique_ptr<TStreamable> object = ReadObject(*bytes);
    auto* entries = dynamic_cast<TArray*>(object.get());
    if (!entries || entries->ItemClass() != "TMultiLingualStr")
      throw EInvalidDictionary("Not a dictionary: the file holds a " + std::string(object->ClassName()) +
                               (entries ? " of " + entries->ItemClass() : std::string()) +
                               ", not a TArray of TMultiLingualStr");
    // The pointer must be CompareMultiLingualStr itself, so that Sort and the binary search in
    // IndexOfNumber order entries by number.
    if (entries->CompareFunc() != &CompareMultiLingualStr)
      throw EInvalidDictionary("Not a dictionary: the entries are not compared with CompareMultiLingualStr");
    // All checks come before the move, so a file that fails any of them leaves the current entries
    // as they were.
    CheckLanguageCounts(*entries);
    entries_ = std::move(*entries);
  }
  fileName_ = fileName;
  // Without languages the active language keeps its value.
  if (LanguageCount() >= 1) activeLanguage_ = 1;
  listeners_.Notify();
}

void TDictionary::SaveToFile() {
  // Sorting first writes the entries in number order and sets the sorted flag.
  SortEntries();
  std::string bytes;
  WriteObject(entries_, bytes);
  ReplaceFileAtomically(fileName_, bytes);
}

void TDictionary::AddEntry(std::int32_t number, const std::vector<std::string>& texts) {
  // The first entry fixes the language count: with 2 languages, 3 texts raise
  // std::invalid_argument.
  if (texts.empty() || (EntryCount() > 0 && static_cast<int>(texts.size()) != LanguageCount()))
    throw std::invalid_argument("A dictionary entry needs one text for each of its " + std::to_string(LanguageCount()) +
                                " languages");
  // TArray::Add clears the sorted flag when this number compares below the last entry's, so
  // lookups fall back to a scan.
  entries_.Add(std::make_unique<TMultiLingualStr>(number, texts));
}

void TDictionary::AddLanguage(TLanguage language) {
  if (EntryCount() == 0) return;
  if (language < 1 || language > LanguageCount()) throw EInvalidIndex();
  for (int i = 1; i <= EntryCount(); ++i) {
    auto& entry = static_cast<TMultiLingualStr&>(entries_.At(i));
    // With 2 languages, AddLanguage(1) gives each entry a language 3 that copies its language 1.
    entry.AddString(entry.String(language));
  }
  listeners_.Notify();
}

bool TDictionary::RemoveLanguage(TLanguage language) {
  // Removing the only language would leave entries without texts, which a later load rejects.
  if (LanguageCount() < 2) return false;
  if (language < 1 || language > LanguageCount()) throw EInvalidIndex();
  for (int i = 1; i <= EntryCount(); ++i) static_cast<TMultiLingualStr&>(entries_.At(i)).DeleteString(language);
  return true;
}

void TDictionary::DeleteLanguage(TLanguage language) {
  if (RemoveLanguage(language)) listeners_.Notify();
}

void TDictionary::DeleteLanguageKeepingActive(TLanguage language) {
  if (!RemoveLanguage(language)) return;
  // Active 3 and deleting 1 gives active 2; active 2 of 2 and deleting 2 gives min(2, 1) = 1.
  if (language < activeLanguage_) --activeLanguage_;
  activeLanguage_ = std::min(activeLanguage_, static_cast<TLanguage>(LanguageCount()));
  listeners_.Notify();
}

std::int32_t TDictionary::FindText(std::string_view text, bool caseSensitive) const {
  return FindTextIn(activeLanguage_, text, caseSensitive);
}

std::int32_t TDictionary::FindTextIn(TLanguage language, std::string_view text, bool caseSensitive) const {
  if (text.empty() || language < 1 || language > LanguageCount()) return -1;
  // The search text is converted once, outside the loop; each candidate is converted as it is
  // compared.
  const std::string wanted = caseSensitive ? std::string(text) : UpperCp1252(text);
  for (int i = 1; i <= EntryCount(); ++i) {
    const TMultiLingualStr& entry = EntryAt(i);
    const std::string& candidate = entry.String(language);
    const bool found = caseSensitive ? candidate.find(wanted) != std::string::npos
                                     : UpperCp1252(candidate).find(wanted) != std::string::npos;
    // The entry's number is returned, not its position.
    if (found) return entry.Number();
  }
  return -1;
}

TDictionary& Dictionary() {
  // A function-local static is created on the first call, with thread-safe initialization.
  static TDictionary dictionary;
  return dictionary;
}

}  // namespace orbeta
