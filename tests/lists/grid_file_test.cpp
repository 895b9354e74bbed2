#include "lists/grid_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "support/test_support.h"

namespace orbeta {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

TEST(GridFile, WritesTheExactBytes) {
  GridTable table(3, 3);
  table.SetCell(0, 0, "Title A");
  table.SetCell(2, 0, "Title C");
  table.SetCell(1, 1, "Town library, main hall");
  table.SetCell(0, 2, "two\r\nlines");
  table.SetCell(2, 2, "tab\there, bs\bthere");
  table.SetPicture(1, 2, GridPicture{7});  // pictures are not stored, nor an empty cell's
  table.SetColumnHidden(2, true);          // hidden columns are stored like the others
  TempDir dir;
  WriteGridFile(table, dir.File("list.edn"));
  EXPECT_EQ(ReadFile(dir.File("list.edn")),
            "3,3\r\n"
            "0,0,Title A\r\n"
            "2,0,Title C\r\n"
            "1,1,Town library, main hall\r\n"
            "0,2,two\t\blines\r\n"
            "2,2,tab\there, bs\bthere\r\n");
}

TEST(GridFile, TextsSurviveAWriteAndARead) {
  GridTable written(9, 3);
  written.SetCell(1, 1, "Town library, main hall, 2nd floor");
  written.SetCell(6, 1, "open\r\nMonday\nto Friday\r");
  written.SetCell(8, 2,
                  "Caf\xE9 \xC9"
                  "cole \x80 5");  // Windows-1252 bytes
  written.SetCell(3, 2, "tab\tand bs\b");
  TempDir dir;
  WriteGridFile(written, dir.File("list.edn"));

  GridTable read(1, 1);
  ReadGridFile(read, dir.File("list.edn"));
  EXPECT_EQ(read.ColCount(), 9);
  EXPECT_EQ(read.RowCount(), 3);
  EXPECT_EQ(read.Cell(1, 1), written.Cell(1, 1));
  EXPECT_EQ(read.Cell(6, 1), written.Cell(6, 1));
  EXPECT_EQ(read.Cell(8, 2), written.Cell(8, 2));
  EXPECT_EQ(read.Cell(3, 2), "tab\rand bs\n");  // TAB and BS stand for CR and LF
  EXPECT_EQ(read.Cell(0, 0), "");
}

TEST(GridFile, ReadingLeavesWhatTheFileDoesNotName) {
  TempDir dir;
  GridTable table(9, 3);
  table.SetCell(1, 0, "Old title");
  table.SetCell(1, 2, "old row");

  // Only a size: the title row keeps its texts.
  WriteFile(dir.File("size.edn"), "9,1\r\n");
  ReadGridFile(table, dir.File("size.edn"));
  EXPECT_EQ(table.RowCount(), 1);
  EXPECT_EQ(table.Cell(1, 0), "Old title");

  // An empty first line keeps the size; lines may end in LF alone; the last needs no end.
  table.ResizeRows(3);
  WriteFile(dir.File("nosize.edn"), "\n1,1,new\n4,2,last");
  ReadGridFile(table, dir.File("nosize.edn"));
  EXPECT_EQ(table.ColCount(), 9);
  EXPECT_EQ(table.RowCount(), 3);
  EXPECT_EQ(table.Cell(1, 1), "new");
  EXPECT_EQ(table.Cell(4, 2), "last");

  // An empty file changes nothing.
  WriteFile(dir.File("empty.edn"), "");
  ReadGridFile(table, dir.File("empty.edn"));
  EXPECT_EQ(table.RowCount(), 3);
  EXPECT_EQ(table.Cell(1, 1), "new");
}

// Empty rows cost nothing to write, so a header may declare them, within what the file's
// size can answer for: a damaged header must not make every later walk of the table slow.
TEST(GridFile, DeclaredSizeIsAnsweredForByTheContent) {
  TempDir dir;
  GridTable table;
  WriteFile(dir.File("wide.edn"), "1000,65\r\n999,64,corner\r\n");
  ReadGridFile(table, dir.File("wide.edn"));
  EXPECT_EQ(table.Cell(999, 64), "corner");

  std::string bytes = "9,20000\r\n";
  for (int row = 0; row < 1000; ++row) bytes += "0," + std::to_string(row * 20) + ",site\r\n";
  WriteFile(dir.File("long.edn"), bytes);
  ReadGridFile(table, dir.File("long.edn"));
  EXPECT_EQ(table.RowCount(), 20000);
  EXPECT_EQ(table.Cell(0, 19980), "site");
}

TEST(GridFile, AFileThatCannotBeOpenedIsNotFound) {
  TempDir dir;
  GridTable table;
  for (const std::string& path : {dir.File("missing.edn"), dir.path()}) {
    try {
      ReadGridFile(table, path);
      ADD_FAILURE() << path << " was read";
    } catch (const EGridFileError& error) {
      EXPECT_STREQ(error.what(), ("File " + path + " not found").c_str());
      EXPECT_EQ(error.Line(), 0);
    }
  }
}

// A list of some hundred kilobytes reads back whole, also read again over itself, as a reload
// does: its texts are never lost among the bytes the previous reading left behind.
TEST(GridFile, ALargeListReadsBackWholeAgainAndAgain) {
  GridTable written(3, 2000);
  for (int row = 1; row < written.RowCount(); ++row) {
    written.SetCell(0, row, "site " + std::to_string(row) + std::string(100, 'x'));
    written.SetCell(2, row, "line\r\nbreak " + std::to_string(row));
  }
  TempDir dir;
  WriteGridFile(written, dir.File("large.edn"));
  GridTable read(1, 1);
  for (int reading = 0; reading < 3; ++reading) {
    read.ResizeRows(1);
    ReadGridFile(read, dir.File("large.edn"));
    ASSERT_EQ(FormatGridFile(read), FormatGridFile(written)) << "reading " << reading;
  }
}

// A TAB or BS stands for CR or LF wherever it stands in a text of any length; bytes that only
// look alike stay as they are.
TEST(GridFile, EveryEscapeIsDecodedWhereverItStands) {
  std::string bytes = "1,400\r\n";
  std::vector<std::string> expected;
  for (std::size_t length = 1; length <= 19; ++length) {
    for (std::size_t at = 0; at < length; ++at) {
      std::string text(length, 'a');
      text[at] = expected.size() % 2 ? '\t' : '\b';
      bytes += "0," + std::to_string(expected.size()) + "," + text + "\r\n";
      text[at] = expected.size() % 2 ? '\r' : '\n';
      expected.push_back(text);
    }
  }
  const std::string lookalikes = "\x88\x89\x08\x09\x48\x49\x0a\x0b\x0c\x0d";
  for (const std::string& text : {lookalikes.substr(0, 2), std::string(9, '\x89'), std::string(16, '\x48')}) {
    bytes += "0," + std::to_string(expected.size()) + "," + text + "\r\n";
    expected.push_back(text);
  }
  TempDir dir;
  WriteFile(dir.File("escapes.edn"), bytes);
  GridTable table;
  ReadGridFile(table, dir.File("escapes.edn"));
  for (std::size_t row = 0; row < expected.size(); ++row)
    EXPECT_EQ(table.Cell(0, static_cast<int>(row)), expected[row]) << "row " << row;
}

// Indexes written with leading zeros, a comma or a CR inside a text, an empty text and a last
// line without its line end read like any other cell line.
TEST(GridFile, CellLinesInTheirLessUsualForms) {
  TempDir dir;
  WriteFile(dir.File("forms.edn"),
            "3,4\r\n"
            "000000000002,0000000000001,zeros\r\n"
            "0,2,a, b,c\r\n"
            "1,2,cr\r\r\n"
            "2,2,\r\n"
            "1,3,no line end");
  GridTable table(3, 4);
  table.SetCell(2, 2, "replaced by the empty text");
  ReadGridFile(table, dir.File("forms.edn"));
  EXPECT_EQ(table.Cell(2, 1), "zeros");
  EXPECT_EQ(table.Cell(0, 2), "a, b,c");
  EXPECT_EQ(table.Cell(1, 2), "cr\r");
  EXPECT_EQ(table.Cell(2, 2), "");
  EXPECT_EQ(table.Cell(1, 3), "no line end");
}

// Each damaged file fails at its line with a message naming the file and that line; the cells
// of the lines before it have been read.
TEST(GridFile, DamagedLinesFailAtTheirLine) {
  struct Case {
    std::string bytes;
    int line;
    std::string reason;
  };
  const std::vector<Case> cases{
      {"9\r\n", 1, "C,R"},
      {"x,2\r\n", 1, "'x' is not a valid integer value"},
      {"9,2,\r\n", 1, "'2,' is not a valid integer value"},
      {"-1,2\r\n", 1, "-1 columns"},
      {"0,2\r\n", 1, "0 columns"},
      {"1001,2\r\n", 1, "1001 columns"},
      {"9,1000001\r\n", 1, "1000001 rows"},
      {"9,99999999999999999999\r\n", 1, "not a valid integer value"},
      {"1000,1000000\r\n", 1, "1000 columns by 1000000 rows: more cells than a file of 14 bytes"},
      {"8,999999\r\n0,1,x\r\n", 1, "8 columns by 999999 rows"},
      {"1,510999\r\n", 1, "1 columns by 510999 rows"},
      {"9,3\r\n1,1,kept\r\n1,2\r\n", 3, "column,row,text"},
      {"9,3\r\n1,1,kept\r\n\r\n", 3, "column,row,text"},
      {"9,3\r\n1,1,kept\r\n9,2,x\r\n", 3, "column 9 outside the 9 columns"},
      {"9,3\r\n1,1,kept\r\n1,3,x\r\n", 3, "row 3 outside the 3 rows"},
      {"9,3\r\n1,1,kept\r\n-1,2,x\r\n", 3, "column -1 outside"},
      {"9,3\r\n1,1,kept\r\n1,-2,x\r\n", 3, "row -2 outside"},
      {"9,3\r\n1,1,kept\r\n1, 2,x\r\n", 3, "' 2' is not a valid integer value"},
      {"9,3\r\n1,1,kept\r\na,2,x\r\n", 3, "'a' is not a valid integer value"},
      {"9,3\r\n1,1,kept\r\n1,2000000000000,x\r\n", 3, "row 2000000000000 outside"},
      {"9,3\r\n1,1,kept\r\n1,99999999999999999999,x\r\n", 3, "not a valid integer value"},
  };
  TempDir dir;
  const std::string path = dir.File("bad.edn");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    WriteFile(path, c.bytes);
    GridTable table(9, 3);
    try {
      ReadGridFile(table, path);
      ADD_FAILURE() << "read without error";
    } catch (const EGridFileError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find(path + ", line " + std::to_string(c.line) + ": "), std::string::npos) << message;
      EXPECT_NE(message.find(c.reason), std::string::npos) << message;
      EXPECT_EQ(error.Line(), c.line);
      EXPECT_EQ(error.Path(), path);
    }
    if (c.line > 2) {
      EXPECT_EQ(table.Cell(1, 1), "kept");
    }
  }
}

TEST(GridFile, WritesReplaceTheFileInOnePiece) {
  TempDir dir;
  const std::string path = dir.File("list.edn");
  WriteFile(path, "old contents that are longer than the new ones\r\n");
  GridTable table(2, 1);
  table.SetCell(0, 0, "A");
  WriteGridFile(table, path);
  EXPECT_EQ(ReadFile(path), "2,1\r\n0,0,A\r\n");
  // Nothing is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
  EXPECT_THROW(WriteGridFile(table, dir.File("no such folder/list.edn")), std::system_error);
}

}  // namespace
}  // namespace orbeta
