/*
 * Tests GridSearch and CellMatches. GridSearch walks the table column by column and, inside a
 * column, row by row, skipping zero-width columns. FindOptions packs three switches into bits: 1
 * makes case count, 2 asks for whole words, and 4 treats the text as a pattern that must cover the
 * whole cell. The tests also cover what counts as a word boundary, pattern matching on a very long
 * cell, and the stored text limit.
 */
#include "lists/grid_find.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orbeta {
namespace {

// Two searchable columns and a hidden one that holds matches the search must not reach.
GridTable FindTable() {
  GridTable table(3, 5);
  const std::vector<std::vector<std::string>> columns = {
      {"A", "Museum of Art", "art", "", "museum"},
      {"B", "Zoo", "Natural History Museum", "ART", "x"},
      {"C", "Museum", "art", "ART", "museum"},
  };
  for (int col = 0; col < 3; ++col)
    for (int row = 0; row < 5; ++row) table.SetCell(col, row, columns[col][row]);
  // Width 0 hides column 2. Its "Museum", "art" and "museum" never appear in any expected list.
  table.SetColWidth(2, 0);
  return table;
}

// The search is taken by value, so every call walks from a fresh copy until FindNext returns
// nothing.
std::vector<CellPos> AllMatches(GridSearch search, const GridTable& table) {
  std::vector<CellPos> found;
  for (auto at = search.FindFirst(table); at; at = search.FindNext(table)) found.push_back(*at);
  return found;
}

TEST(GridFindTest, VisitsColumnByColumnUnderEachOption) {
  const GridTable table = FindTable();
  struct Case {
    std::string text;
    int options;
    std::vector<CellPos> expected;
  };
  // With bit 4, "*MUSEUM" matches "museum" and "Natural History Museum" but not "Museum of Art",
  // because the pattern must reach the cell's end. With bit 1 added, "?rt" drops "ART".
  const std::vector<Case> cases = {
      {"museum", 0, {{0, 1}, {0, 4}, {1, 2}}},
      {"museum", 1, {{0, 4}}},
      {"art", 0, {{0, 1}, {0, 2}, {1, 3}}},
      // Whole words: "Art" in "Museum of Art" is one, "muse" in "museum" is not.
      {"art", 2, {{0, 1}, {0, 2}, {1, 3}}},
      {"art", 3, {{0, 2}}},
      {"of art", 2, {{0, 1}}},
      {"muse", 2, {}},
      {"history", 2, {{1, 2}}},
      {"*MUSEUM", 4, {{0, 4}, {1, 2}}},
      {"?rt", 4, {{0, 2}, {1, 3}}},
      {"?rt", 5, {{0, 2}}},
      {"m*m", 5, {{0, 4}}},
      {"Zoo*", 4, {{1, 1}}},
      {"nowhere", 0, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AllMatches(GridSearch(c.text, FindOptions::FromBits(c.options)), table), c.expected)
        << c.text << " options " << c.options;
  }
}

TEST(GridFindTest, WholeWordsEndAtAnythingButLettersAndDigits) {
  // Only the whole-words switch is on, as the name words says. The pattern cases further down turn
  // on only the third field.
  const FindOptions words{false, true, false};
  // Bytes decide the boundary: 0xE9 counts as a letter and 0xD7 does not. In "zoos zoo" the failed
  // first hit does not stop a later whole word from matching.
  const std::vector<std::pair<std::string, bool>> cells = {
      {"zoo", true},      {"the zoo.", true}, {"zoo-park", true}, {"zoos", false},    {"zoo2", false},
      {"\xe9zoo", false}, {"zoo\xe9", false}, {"zoo\xd7", true},  {"zoos zoo", true}, {"", false},
  };
  for (const auto& [cell, matches] : cells) EXPECT_EQ(CellMatches(cell, "zoo", words), matches) << cell;
}

TEST(GridFindTest, FindNextPastTheLastMatchKeepsIt) {
  const GridTable table = FindTable();
  GridSearch search("zoo", {});
  // Case is ignored, so "zoo" finds the cell "Zoo".
  EXPECT_EQ(search.FindFirst(table), (CellPos{1, 1}));
  EXPECT_EQ(search.FindNext(table), std::nullopt);
  // A FindNext that finds nothing leaves LastMatch on the last hit.
  EXPECT_EQ(search.LastMatch(), (CellPos{1, 1}));
  // A search never run starts from the top.
  GridSearch fresh("x", {});
  // The first "x" from the top is at column 1, row 4.
  EXPECT_EQ(fresh.FindNext(table), (CellPos{1, 4}));
}

TEST(GridFindTest, PatternsMatchTheWholeCellWithoutBacktrackingBlowUp) {
  // The run has no "b", so a matcher that retried every way of splitting 100000 characters among
  // ten stars would take far too long. The cases expect an answer.
  const std::string longRun(100000, 'a');
  const std::vector<std::tuple<std::string, std::string, bool>> cases = {
      {"abc", "a*", true},
      {"abc", "*c", true},
      {"abc", "b*", false},
      {"abc", "a?c", true},
      {"abc", "a??c", false},
      {"", "*", true},
      {"", "?", false},
      {"a*c", "a*c", true},
      {"\xE9t\xE9", "\xC9T?", true},  // accented letters compared in upper case
      {longRun, "*a*a*a*a*a*a*a*a*a*a*b", false},
      {longRun + "b", "*a*a*a*a*a*a*a*a*a*a*b", true},
  };
  for (const auto& [cell, pattern, matches] : cases)
    EXPECT_EQ(CellMatches(cell, pattern, FindOptions{false, false, true}), matches) << pattern;
}

TEST(GridFindTest, StoredTextAndOptions) {
  // A 300-character text is cut to kMaxFindText.
  EXPECT_EQ(GridSearch(std::string(300, 'x'), {}).Text().size(), kMaxFindText);
  // Every combination of the three bits survives FromBits and then Bits unchanged.
  for (int bits = 0; bits < 8; ++bits) EXPECT_EQ(FindOptions::FromBits(bits).Bits(), bits);
}

}  // namespace
}  // namespace orbeta
