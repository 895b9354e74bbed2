/*
 * Keeps the global keyword table KeywordList. It loads the table from CurrentKeyFile or starts and
 * saves a new one, sets the mark and icon pictures of each data row, and hands out unused
 * three-character codes. It also maps between codes, words and the site list's Codes and Types
 * columns. Row 0 is the title row, so every scan starts at row 1. Reading a file and starting a
 * new list both set KeywordsChanged, and RefreshTypeTexts clears KeywordNamesEdited after
 * rewriting each site's Types text.
 */
#include "lists/keyword_list.h"

#include <random>
#include <stdexcept>

#include "language/dictionary.h"
#include "lists/grid_file.h"
#include "lists/list_state.h"
#include "lists/site_list.h"
#include "platform/paths.h"

namespace orbeta {
namespace {

using K = KeywordRecord;

// These 62 characters give 62 × 62 × 62 = 238,328 possible codes.
constexpr std::string_view kCodeAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int kCodeLength = 3;

}  // namespace

GridTable NewKeywordListTable() {
  // The table starts with one row, the title row; the Code to IconNumber columns start hidden, so
  // only the marks, icon and word show.
  GridTable table(K::ColumnCount, 1);
  for (int col = K::Code; col < K::ColumnCount; ++col) table.SetColumnHidden(col, true);
  return table;
}

namespace {

constexpr GridPicture Centred(int image) { return GridPicture{image, HAlign::Center, VAlign::Center}; }

// The marks and the icon that a data row shows after a read.
void ShowKeywordPictures(int row) {
  if (CellNumber(KeywordList.Cell(K::Selected, row)) == 1) {
    KeywordList.SetPicture(K::SelectMark, row, Centred(kSelectedImage));
  } else {
    KeywordList.ClearPicture(K::SelectMark, row);
  }
  const bool hidden = CellNumber(KeywordList.Cell(K::Hidden, row)) == 1;
  KeywordList.SetPicture(K::TabMark, row, Centred(hidden ? kHiddenTabImage : kShownTabImage));
  // Image 5 is the "All" tab's icon, never a keyword's after a read.
  if (const int icon = CellNumber(KeywordList.Cell(K::IconNumber, row)); icon > 5) {
    // Icon numbers 0 to 4 are cleared as well, including 4, the blank icon.
    KeywordList.SetPicture(K::Icon, row, Centred(icon));
  } else {
    KeywordList.ClearPicture(K::Icon, row);
  }
}

std::mt19937& RandomEngine() {
  // The engine is seeded once per run from std::random_device, so the codes differ between runs.
  static std::mt19937 engine{std::random_device{}()};
  return engine;
}

}  // namespace

GridTable KeywordList = NewKeywordListTable();

void WriteKeywordListTitles() {
  for (int col = 0; col < K::ColumnCount && col < KeywordList.ColCount(); ++col)
    KeywordList.SetCell(col, 0, Dictionary().GetText(K::FirstTitle + col));
}

void NewKeywordList() {
  KeywordList.ResizeColumns(K::ColumnCount);
  KeywordList.ResizeRows(2);
  KeywordList.Clear();
  WriteKeywordListTitles();
  KeywordList.SetCell(K::Code, 1, NewKeywordCode());
  KeywordsChanged = true;
  // The list is written at once so that the next ReadKeywordFile finds a file instead of making
  // another new list.
  WriteGridFile(KeywordList, ResolveFileName(CurrentKeyFile));
}

bool ReadKeywordFile() {
  const std::string path = ResolveFileName(CurrentKeyFile);
  if (!FileExists(path)) {
    NewKeywordList();
    return false;
  }
  KeywordList.ResizeRows(1);
  // A table narrowed by a damaged file still has every keyword column afterwards.
  struct Restore {
    // This runs both on a normal return and when ReadGridFile throws, so the code columns end up
    // hidden either way.
    ~Restore() {
      if (KeywordList.ColCount() < K::ColumnCount) KeywordList.ResizeColumns(K::ColumnCount);
      for (int col = K::Code; col < K::ColumnCount; ++col) KeywordList.SetColumnHidden(col, true);
    }
  } restore;
  // The code columns are shown while the file is read, and restore hides them again afterwards.
  for (int col = K::Code; col < K::ColumnCount; ++col) KeywordList.SetColumnHidden(col, false);
  ReadGridFile(KeywordList, path);
  if (KeywordList.ColCount() < K::ColumnCount) KeywordList.ResizeColumns(K::ColumnCount);
  // Titles are rewritten only when there are data rows and the word title differs from the active
  // language's text.
  if (KeywordList.RowCount() > 1 && KeywordList.Cell(K::Word, 0) != Dictionary().GetText(K::WordTitle)) {
    WriteKeywordListTitles();
  }
  for (int row = 1; row < KeywordList.RowCount(); ++row) ShowKeywordPictures(row);
  KeywordsChanged = true;
  return true;
}

int FindKeywordCode(std::string_view code) {
  for (int row = 1; row < KeywordList.RowCount(); ++row) {
    if (KeywordList.Cell(K::Code, row) == code) return row;
  }
  return -1;
}

std::string CodeOfWord(std::string_view word) {
  for (int row = 1; row < KeywordList.RowCount(); ++row) {
    if (KeywordList.Cell(K::Word, row) == word) return std::string(KeywordList.Cell(K::Code, row));
  }
  return {};
}

std::string NewKeywordCode() {
  std::uniform_int_distribution<std::size_t> pick(0, kCodeAlphabet.size() - 1);
  std::string code(kCodeLength, ' ');
  // Random draws find a free code at once while the list is far from full; past that many
  // misses, take the first free code in order, or give up when there is none.
  for (int attempt = 0; attempt < 10000; ++attempt) {
    for (char& c : code) c = kCodeAlphabet[pick(RandomEngine())];
    // Each draw is checked against every row, so one attempt costs a full scan of the list.
    if (FindKeywordCode(code) < 0) return code;
  }
  // This enumerates codes in alphabet order from "000" to "zzz", so a nearly full list still gets
  // a code whenever one is free.
  for (char a : kCodeAlphabet) {
    for (char b : kCodeAlphabet) {
      for (char c : kCodeAlphabet) {
        code = {a, b, c};
        if (FindKeywordCode(code) < 0) return code;
      }
    }
  }
  throw std::runtime_error("every keyword code is taken");
}

std::string CodesToWords(std::string_view codes) {
  std::string words;
  // A 5-character string is read as "abc" and then the pair "de"; a 4-character one is read only
  // as "abc". The pair matches only a row whose code is exactly those two characters.
  for (std::size_t start = 0; start + 1 < codes.size(); start += kCodeLength) {
    const int row = FindKeywordCode(codes.substr(start, kCodeLength));
    if (row < 0) continue;
    words += KeywordList.Cell(K::Word, row);
    words += ", ";
  }
  // Removes the trailing ", "; when no code is known, the result stays empty.
  if (words.size() >= 2) words.resize(words.size() - 2);
  return words;
}

KeywordSelection SelectedKeywords() {
  KeywordSelection selection;
  bool first = true;
  for (int row = 1; row < KeywordList.RowCount(); ++row) {
    // Only a value of exactly 1 counts; every other value skips the row.
    if (CellNumber(KeywordList.Cell(K::Selected, row)) != 1) continue;
    selection.codes += KeywordList.Cell(K::Code, row);
    if (!first) selection.types += ", ";
    selection.types += KeywordList.Cell(K::Word, row);
    first = false;
  }
  return selection;
}

void RefreshTypeTexts() {
  for (int row = 1; row < SiteList.RowCount(); ++row)
    SiteList.SetCell(SiteRecord::Types, row, CodesToWords(SiteList.Cell(SiteRecord::Codes, row)));
  KeywordNamesEdited = false;
}

int SitesUsingKeyword(std::string_view code) {
  if (code.empty()) return 0;
  int count = 0;
  for (int row = 1; row < SiteList.RowCount(); ++row) {
    const std::string_view codes = SiteList.Cell(SiteRecord::Codes, row);
    // Only whole, aligned triples are compared, and a site counts once. For example, "abcabc"
    // counts 1 for "abc", and "xabc" counts 0.
    for (std::size_t at = 0; at + kCodeLength <= codes.size(); at += kCodeLength) {
      if (codes.substr(at, kCodeLength) != code) continue;
      ++count;
      break;
    }
  }
  return count;
}

std::string KeywordDeletionQuestion(int row) {
  constexpr int kKeywordInUse = 965;
  // The title row, or a row out of range, gives no question.
  if (row < 1 || row >= KeywordList.RowCount()) return {};
  const int sites = SitesUsingKeyword(KeywordList.Cell(K::Code, row));
  if (sites == 0) return {};
  std::string text = Dictionary().GetText(kKeywordInUse);
  const std::string count = std::to_string(sites);
  // Only the first "%d" is replaced; without one, 3 sites give the text followed by " (3)".
  if (const auto at = text.find("%d"); at != std::string::npos) {
    text.replace(at, 2, count);
  } else {
    text += " (" + count + ")";
  }
  return text;
}

}  // namespace orbeta
