/*
 * Tests the keyword list's helpers against the global KeywordList and SiteList that the fixture
 * fills through AddKeyword and AddSite. The tests cover how sites are counted as users of a code
 * and how that count reaches the deletion question, how code strings turn into words, how the
 * chosen rows are gathered, and how new codes stay unique. They also check site type texts being
 * rebuilt and the keyword file being read, including when it is missing or malformed.
 */
#include "lists/keyword_list.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "lists/grid_file.h"
#include "lists/lists_fixture.h"

namespace orbeta {
namespace {

using test::ReadFile;
using test::WriteFile;
using K = KeywordRecord;

class KeywordListTest : public test::ListsTest {};

// Sites count once each, by whole 3-character codes only; the question names their number.
TEST_F(KeywordListTest, DeletingAKeywordThatSitesUseAsksWithTheirNumber) {
  // Entry 965 is added only when the dictionary lacks it, so the question has a known %d form to
  // compare against.
  if (Dictionary().IndexOfNumber(965) == 0) Dictionary().AddEntry(965, {"Used by %d sites. Delete?"});
  const int town = AddKeyword("Town", "TWN");
  const int unused = AddKeyword("Unused", "UNU");
  AddSite("Hall", "hall", "http://hall/", "TWN");
  // Codes are read three characters at a time, ABC then TWN then TWN, and Park counts once even
  // though it names TWN twice.
  AddSite("Park", "park", "http://park/", "ABCTWNTWN");
  AddSite("Pool", "pool", "http://pool/", "ATWNxx");  // "TWN" across two codes: not this one
  AddSite("Zoo", "zoo", "http://zoo/", "ABCUNU");
  EXPECT_EQ(SitesUsingKeyword("TWN"), 2);
  EXPECT_EQ(SitesUsingKeyword(""), 0);
  EXPECT_EQ(KeywordDeletionQuestion(town), "Used by 2 sites. Delete?");
  EXPECT_EQ(SitesUsingKeyword("UNU"), 1);
  // With Zoo's codes emptied no site uses UNU, so there is no question. Row 0, the title row,
  // gives none either.
  SiteList.SetCell(SiteRecord::Codes, 4, "");
  EXPECT_EQ(KeywordDeletionQuestion(unused), "");
  EXPECT_EQ(KeywordDeletionQuestion(0), "");
}

TEST_F(KeywordListTest, CodesTurnIntoTheWordsOfTheirFirstRows) {
  AddKeyword("Museums", "a1B");
  AddKeyword("Maps", "zz9");
  // A repeated code: lookups take the first row, so a1B still means Museums.
  AddKeyword("Museums again", "a1B");
  AddKeyword("", "emp");
  // Codes split into threes from the start, so "1Bz" is one code that matches nothing. The empty
  // word of "emp" still takes its place, leaving a leading ", ".
  const std::vector<std::pair<std::string, std::string>> cases{
      {"zz9a1B", "Maps, Museums"},
      {"a1Bqqq", "Museums"},
      {"a1Bz", "Museums"},   // a trailing single character is not looked up
      {"a1Bzz", "Museums"},  // a trailing pair is, and matches nothing
      {"A1B", ""},           // codes are case-sensitive
      {"1Bz", ""},
      {"", ""},
      {"empa1B", ", Museums"},
  };
  for (const auto& [codes, words] : cases) EXPECT_EQ(CodesToWords(codes), words) << codes;

  EXPECT_EQ(FindKeywordCode("a1B"), 1);
  EXPECT_EQ(FindKeywordCode("A1B"), -1);
  EXPECT_EQ(CodeOfWord("Museums"), "a1B");
  EXPECT_EQ(CodeOfWord("museums"), "");
  EXPECT_EQ(CodeOfWord("Zoos"), "");
}

TEST_F(KeywordListTest, SelectionGivesCodesAndWordsInRowOrder) {
  AddKeyword("Museums", "a1B");
  AddKeyword("Maps", "zz9");
  AddKeyword("", "emp");
  AddKeyword("Zoos", "Zo0");
  // " 1", "1" and "+1" all read as the number 1 and count as chosen, while row 1's "11" does not.
  // That makes the result rows 2, 3 and 4.
  KeywordList.SetCell(K::Selected, 2, " 1");
  KeywordList.SetCell(K::Selected, 3, "1");
  KeywordList.SetCell(K::Selected, 4, "+1");
  KeywordList.SetCell(K::Selected, 1, "11");
  const KeywordSelection selection = SelectedKeywords();
  EXPECT_EQ(selection.codes, "zz9empZo0");
  EXPECT_EQ(selection.types, "Maps, , Zoos");
}

TEST_F(KeywordListTest, NewCodesAreFreshAndFromTheAlphabet) {
  std::set<std::string> seen;
  // Each code is added to the list before the next one is asked for, so every new code must avoid
  // all 3000 before it.
  for (int i = 0; i < 3000; ++i) {
    const std::string code = NewKeywordCode();
    ASSERT_EQ(code.size(), 3u);
    for (char c : code) ASSERT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << code;
    ASSERT_TRUE(seen.insert(code).second) << code << " given twice";
    AddKeyword("", code);
  }
}

TEST_F(KeywordListTest, TypeTextsAreRecomputedFromTheCodes) {
  AddKeyword("Museums", "a1B");
  AddKeyword("Maps", "zz9");
  AddSite("Both", "", "", "zz9a1B");
  AddSite("Stale", "", "", "a1B");
  // Site 2's stored text is stale. With KeywordNamesEdited set, each site's text is rebuilt from
  // its codes and the flag is cleared.
  SiteList.SetCell(SiteRecord::Types, 2, "Old name");
  KeywordNamesEdited = true;
  RefreshTypeTexts();
  EXPECT_EQ(SiteList.Cell(SiteRecord::Types, 1), "Maps, Museums");
  EXPECT_EQ(SiteList.Cell(SiteRecord::Types, 2), "Museums");
  EXPECT_FALSE(KeywordNamesEdited);
}

TEST_F(KeywordListTest, AMissingFileBecomesANewListWrittenAtOnce) {
  CurrentKeyFile = dir.File("Town.key");
  // A missing file reads as false, yet a fresh list with one blank keyword and a new code is made,
  // marked changed and written.
  EXPECT_FALSE(ReadKeywordFile());
  EXPECT_TRUE(KeywordsChanged);
  ASSERT_EQ(KeywordList.RowCount(), 2);
  const std::string code(KeywordList.Cell(K::Code, 1));
  EXPECT_EQ(code.size(), 3u);
  EXPECT_EQ(KeywordList.Cell(K::Word, 1), "");
  EXPECT_EQ(KeywordList.Cell(K::Hidden, 1), "");
  // The file holds the column and row counts, then one col,row,text line per non-empty cell, each
  // ending in CRLF. Blank cells, such as row 1's Word and Hidden, are left out.
  EXPECT_EQ(ReadFile(dir.File("Town.key")),
            "8,2\r\n0,0,Sel\r\n1,0,Tab\r\n2,0,Pic\r\n3,0,Word\r\n4,0,Code\r\n5,0,Chosen\r\n"
            "6,0,Hidden\r\n7,0,IconNo\r\n4,1," +
                code + "\r\n");
}

TEST_F(KeywordListTest, ReadingSetsMarksIconsAndTitles) {
  const std::string path = dir.File("Town.key");
  CurrentKeyFile = path;
  WriteFile(path,
            "8,5\r\n3,0,Old word title\r\n"
            "3,1,Museums\r\n4,1,a1B\r\n5,1,1\r\n6,1,1\r\n7,1,6\r\n"
            "3,2,Maps\r\n4,2,zz9\r\n5,2,0\r\n6,2,0\r\n7,2,5\r\n"
            "3,3,Zoos\r\n4,3,Zo0\r\n"
            "3,4,Parks\r\n4,4,pk1\r\n6,4,x\r\n7,4,12\r\n");
  // A stale row left in memory is replaced by the file's rows.
  KeywordList.AppendRow();
  KeywordList.SetCell(K::Word, 1, "stale row");
  EXPECT_TRUE(ReadKeywordFile());
  EXPECT_TRUE(KeywordsChanged);
  EXPECT_EQ(KeywordList.RowCount(), 5);
  EXPECT_EQ(KeywordList.Cell(K::Word, 0), "Word");  // titles of the active language
  EXPECT_EQ(KeywordList.Cell(K::SelectMark, 0), "Sel");
  // The Code column and every column after it are hidden in the grid.
  for (int col = K::Code; col < K::ColumnCount; ++col) EXPECT_TRUE(KeywordList.ColumnHidden(col));

  const auto image = [](int col, int row) {
    const auto picture = KeywordList.Picture(col, row);
    return picture ? picture->image : -1;
  };
  // Selection mark, tab mark and icon of each row.
  const std::vector<std::vector<int>> expected{{kSelectedImage, kHiddenTabImage, 6},
                                               {-1, kShownTabImage, -1},
                                               {-1, kShownTabImage, -1},
                                               {-1, kShownTabImage, 12}};
  for (int row = 1; row <= 4; ++row) {
    const auto& marks = expected[static_cast<std::size_t>(row - 1)];
    EXPECT_EQ(image(K::SelectMark, row), marks[0]) << row;
    EXPECT_EQ(image(K::TabMark, row), marks[1]) << row;
    EXPECT_EQ(image(K::Icon, row), marks[2]) << row;
  }

  // Stored titles in the active language stay as stored.
  WriteFile(path, "8,2\r\n0,0,My marks\r\n3,0,Word\r\n3,1,Maps\r\n4,1,zz9\r\n");
  EXPECT_TRUE(ReadKeywordFile());
  EXPECT_EQ(KeywordList.Cell(K::SelectMark, 0), "My marks");
}

TEST_F(KeywordListTest, AnUnreadableFileReachesTheCallerWithTheRowsBefore) {
  const std::string path = dir.File("Town.key");
  CurrentKeyFile = path;
  WriteFile(path, "8,3\r\n3,1,Museums\r\n4,1,a1B\r\n3,2\r\n");
  EXPECT_THROW(ReadKeywordFile(), EGridFileError);
  EXPECT_EQ(KeywordList.Cell(K::Word, 1), "Museums");
  EXPECT_TRUE(KeywordList.ColumnHidden(K::Code));

  WriteFile(path, "3,2\r\n2,1,narrow\r\n2,2\r\n");  // even a narrowed list keeps its columns
  EXPECT_THROW(ReadKeywordFile(), EGridFileError);
  EXPECT_EQ(KeywordList.ColCount(), K::ColumnCount);
}

}  // namespace
}  // namespace orbeta
