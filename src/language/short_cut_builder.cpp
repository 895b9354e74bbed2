/*
 * Picks accelerator letters for captions, one builder per group so that letters do not repeat, and
 * formats language names by reading two dictionary entries directly.
 */
#include "language/short_cut_builder.h"

#include <algorithm>

namespace orbeta {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The entry's text in `language`; empty when the entry or that language is absent.
std::string TextIn(const TDictionary& dictionary, int number, int language) {
  const int position = dictionary.IndexOfNumber(number);
  // Position 0 means the number is absent; languages are numbered from 1.
  if (position == 0) return {};
  const TMultiLingualStr& entry = dictionary.EntryAt(position);
  if (language < 1 || language > entry.StringCount()) return {};
  return entry.String(language);
}

}  // namespace

std::string TShortCutBuilder::BuildCaption(std::string_view caption) {
  std::string plain;
  for (const char c : caption)
    if (c != '&') plain += c;
  // For example, "Yes" becomes "&Yes" and takes Y; a later "Yesterday" then becomes "Y&esterday".
  const auto free = std::find_if(plain.begin(), plain.end(), [this](char c) {
    return IsAsciiLetter(c) && accelerators_.find(AsciiUpper(c)) == std::string::npos;
  });
  if (free == plain.end()) return plain;
  accelerators_ += AsciiUpper(*free);
  plain.insert(free, '&');
  captions_.push_back(plain);
  return plain;
}

std::string LanguageName(int language, const TDictionary& dictionary) {
  // Entry number and language number coincide: entry 2 in language 2 is that language's own name.
  std::string name = TextIn(dictionary, language, language);
  const std::string translated = TextIn(dictionary, language, dictionary.ActiveLanguage());
  if (!translated.empty()) name += "   (" + translated + ")";
  return name;
}

}  // namespace orbeta
