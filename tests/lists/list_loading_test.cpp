/*
 * Tests how the site and keyword list files are read and checked. It covers ReadSiteFile on
 * missing, damaged or title-only files, SiteListFileFault on what Open refuses, the text export
 * read back through the import, remote lists downloaded with a fallback to the local files, and
 * ReadListFiles for tools. Each test starts from the globals that ListsTest resets, in a fresh
 * working folder, and then inspects SiteList, KeywordList, CurrentSiteFile, CurrentKeyFile,
 * SiteListModified and ListFilesChanged. List files are built here as text: a first line with the
 * column and row counts, then one CRLF line per cell giving its column, its row and its text.
 */
#include "lists/list_loading.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "lists/grid_file.h"
#include "lists/lists_fixture.h"
#include "support/http_test_server.h"

namespace orbeta {
namespace {

using test::HttpAnswer;
using test::HttpTestServer;
using test::ReadFile;
using test::ScopedEnv;
using test::WriteFile;
using S = SiteRecord;

// A site file of one site with the titles of the test dictionary, named `name`.
std::string SiteFile(const std::string& name) {
  // "9,2" gives two rows: title row 0 and one data row. The title text in column 4 of row 0 is
  // what the next test reads back as the Domain title. Row 1 holds the name in column 1, a ">" in
  // column 2, and a domain built from the name.
  return "9,2\r\n1,0,Name\r\n4,0,Stored domain title\r\n1,1," + name + "\r\n2,1,>\r\n4,1," + name + ".example\r\n";
}

// Builds the reply the test server gives for one path; only the status and the body are set.
HttpAnswer Answer(unsigned status, std::string body) {
  HttpAnswer answer;
  answer.status = status;
  answer.body = std::move(body);
  return answer;
}

// A two-row keyword file: the title "Word" in column 3, and one row holding `word`, the code "abc"
// (which CodeOfWord returns in the last test) and 0 in column 6.
std::string KeyFile(const std::string& word) { return "8,2\r\n3,0,Word\r\n3,1," + word + "\r\n4,1,abc\r\n6,1,0\r\n"; }

class ListLoadingTest : public test::ListsTest {
 protected:
  // Copies the Name cell into a std::string so that EXPECT_EQ compares it by value against
  // literals.
  std::string Name(int row) const { return std::string(SiteList.Cell(S::Name, row)); }
};

// A missing file fails the read and replaces the whole list with the untitled one: the title row
// plus one empty row, and the row added earlier is gone.
TEST_F(ListLoadingTest, AMissingSiteFileGivesTheUntitledList) {
  CurrentSiteFile = dir.File("Gone.edn");
  CurrentKeyFile = dir.File("Gone.key");
  // Set beforehand so that the test can see the read clear it even though the read fails.
  ListFilesChanged = true;
  AddSite("Old", "old.example", "http://old.example/");
  EXPECT_FALSE(ReadSiteFile());
  EXPECT_EQ(SiteList.RowCount(), 2);
  EXPECT_EQ(Name(1), "");
  // The titles come from the dictionary; "Domain" is entry 442 in AddListTexts.
  EXPECT_EQ(SiteList.Cell(S::Domain, 0), "Domain");
  EXPECT_EQ(CurrentSiteFile, "Untitled.edn");
  EXPECT_EQ(CurrentKeyFile, "Untitled.key");
  // The untitled keyword file is written at once in the working folder, starting with the same
  // header as KeyFile; the old keyword name is never created.
  EXPECT_TRUE(ReadFile(dir.File("Untitled.key")).starts_with("8,2\r\n"));
  EXPECT_FALSE(std::filesystem::exists(dir.File("Gone.key")));
  EXPECT_TRUE(SiteListModified);
  EXPECT_FALSE(ListFilesChanged);
}

// Titles stored in row 0 replace the dictionary ones when the file's name title matches the
// dictionary's. A column with no stored title, Icon here, is then left empty.
TEST_F(ListLoadingTest, StoredTitlesStayOnlyInTheActiveLanguage) {
  CurrentSiteFile = dir.File("Town.edn");
  WriteFile(CurrentSiteFile, SiteFile("Library"));
  EXPECT_TRUE(ReadSiteFile());
  EXPECT_EQ(SiteList.Cell(S::Domain, 0), "Stored domain title");
  EXPECT_EQ(SiteList.Cell(S::Icon, 0), "");

  // This time the stored name title "Nom" is not the dictionary's "Name", so every title, Icon
  // included, comes from the dictionary and "Domaine" is dropped.
  WriteFile(CurrentSiteFile, "9,2\r\n1,0,Nom\r\n4,0,Domaine\r\n1,1,Library\r\n");
  EXPECT_TRUE(ReadSiteFile());
  EXPECT_EQ(SiteList.Cell(S::Icon, 0), "Icon");
  EXPECT_EQ(SiteList.Cell(S::Name, 0), "Name");
  EXPECT_EQ(SiteList.Cell(S::Domain, 0), "Domain");

  // Without data rows the titles are left alone: a bare size keeps those of the last read.
  WriteFile(CurrentSiteFile, "9,1\r\n");
  // Only the title row is declared, and the read still succeeds.
  EXPECT_TRUE(ReadSiteFile());
  EXPECT_EQ(SiteList.RowCount(), 1);
  EXPECT_EQ(SiteList.Cell(S::Domain, 0), "Domain");
  // An empty file also reads as true and leaves just the title row.
  WriteFile(CurrentSiteFile, "");
  EXPECT_TRUE(ReadSiteFile());
  EXPECT_EQ(SiteList.RowCount(), 1);
}

TEST_F(ListLoadingTest, IconsShowWhenGridPictosAreOn) {
  CurrentSiteFile = dir.File("Town.edn");
  WriteFile(CurrentSiteFile,
            "9,6\r\n1,0,Name\r\n1,1,a\r\n8,1,5\r\n1,2,b\r\n8,2,4\r\n1,3,c\r\n8,3,x\r\n"
            "1,4,d\r\n8,4, 12\r\n1,5,e\r\n");
  // The same file is read with grid pictos off and then on; icon numbers turn into pictures only
  // when they are on.
  for (const bool pictos : {false, true}) {
    Settings.UseGridPictos = pictos;
    ASSERT_TRUE(ReadSiteFile());
    std::vector<int> images;
    for (int row = 1; row < SiteList.RowCount(); ++row) {
      const auto picture = SiteList.Picture(S::Icon, row);
      images.push_back(picture ? picture->image : -1);
      if (picture) {
        // Every picture is centred both ways, whatever its image.
        EXPECT_EQ(*picture, (GridPicture{picture->image, HAlign::Center, VAlign::Center}));
      }
    }
    // Rows a to e: "5" and " 12" (a leading space is accepted) give pictures, while "4", "x" and
    // an absent number give none, hence 5, -1, -1, 12, -1. With pictos off, every row is -1.
    const std::vector<int> expected = pictos ? std::vector<int>{5, -1, -1, 12, -1} : std::vector<int>(5, -1);
    EXPECT_EQ(images, expected);
  }
}

// What Open refuses before it changes anything: files that do not read as a site list, or whose
// keyword file does not read.
TEST_F(ListLoadingTest, FilesThatAreNotSiteListsAreNamedWithTheirFault) {
  // Relative names land in the working folder that ListsTest made current.
  WriteFile("good.edn", SiteFile("Zoo"));
  WriteFile("good.key", KeyFile("Town"));
  WriteFile("alone.edn", SiteFile("Zoo"));
  WriteFile("notes.edn", "Dear visitor,\r\nwelcome.\r\n");
  WriteFile("empty.edn", "");
  WriteFile("headless.edn", "\r\n1,1,Zoo\r\n");
  WriteFile("wide.edn", "12,2\r\n11,1,x\r\n");
  WriteFile("badkey.edn", SiteFile("Zoo"));
  WriteFile("badkey.key", "rubbish");
  WriteFile("list.key", KeyFile("Town"));
  WriteFile("good.txt", "Icon,Name\r\n,\"Zoo, the\"\r\n");
  WriteFile("open.txt", "Icon,Name\r\n,\"Zoo\r\n");
  WriteFile("wide.txt", "a,b,c,d,e,f,g,h,i,j\r\n");
  // Each case pairs a file with a piece of its expected fault text, and an empty piece means no
  // fault. "alone.edn" passes without a keyword file beside it, but "badkey.edn" is refused for
  // its unreadable one. A keyword file is refused as a site list. ".txt" files go through the text
  // import, where a quoted comma passes but an unclosed quote or ten fields in a row do not.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"good.edn", ""},
      {"alone.edn", ""},
      {"good.txt", ""},
      {"missing.edn", "missing.edn not found"},
      {"notes.edn", "notes.edn, line 1"},
      {"empty.edn", "empty.edn not found or empty"},
      {"headless.edn", "headless.edn has no"},
      {"wide.edn", "wide.edn has 12 columns"},
      {"badkey.edn", "badkey.key, line 1"},
      {"list.key", "a keyword file"},
      {"open.txt", "open.txt, line 2: a quote is never closed"},
      {"wide.txt", "wide.txt, row 1: 10 fields"},
  };
  for (const auto& [file, fault] : cases) {
    const std::optional<std::string> found = SiteListFileFault(file);
    if (fault.empty()) {
      EXPECT_EQ(found, std::nullopt) << file;
    } else {
      ASSERT_TRUE(found.has_value()) << file;
      // Only containment is checked, so wording around the piece may change.
      EXPECT_NE(found->find(fault), std::string::npos) << file << ": " << *found;
    }
  }
}

// The text export reads back through Open's import: the same cells, line breaks, commas and
// quotes included; the list then has no file of its own.
TEST_F(ListLoadingTest, TheTextExportReadsBack) {
  WriteSiteListTitles();
  // A comma, inner quotes and outer spaces in names, and a CRLF inside a note, exercise the
  // quoting of the text format.
  for (const std::string name : {"Zoo, the", "Kids \"Co\"", " Park "}) {
    const int row = SiteList.AppendRow();
    SiteList.SetCell(S::Name, row, name);
    SiteList.SetCell(S::Offered, row, " ");
    SiteList.SetCell(S::Domain, row, "x.example");
    SiteList.SetCell(S::Note, row, "line one\r\nline two");
    SiteList.SetCell(S::Codes, row, "a1B");
    SiteList.SetCell(S::IconNumber, row, "7");
  }
  const std::string before = FormatGridFile(SiteList);
  ExportSiteListText("list.txt");
  // The file name and the fresh table set here show that the import itself sets the untitled name
  // and fills every cell.
  CurrentSiteFile = "kept.edn";
  SiteList = NewSiteListTable();
  ASSERT_EQ(SiteListFileFault("list.txt"), std::nullopt);
  ImportSiteListText("list.txt");
  EXPECT_EQ(FormatGridFile(SiteList), before);
  // The Codes column comes back with width 0, as it does after a grid file read (see the
  // damaged-file test).
  EXPECT_EQ(SiteList.ColWidth(S::Codes), 0);
  EXPECT_EQ(CurrentSiteFile, "Untitled.edn");
  EXPECT_TRUE(SiteListModified);
}

TEST_F(ListLoadingTest, ADamagedSiteFileKeepsTheRowsBeforeAndShowsNothing) {
  std::vector<bool> cursor;
  // Records each change of the busy cursor, which the read must set once and clear once.
  SetBusyCursorHook([&cursor](bool busy) { cursor.push_back(busy); });
  CurrentSiteFile = dir.File("Town.edn");
  // Three rows are declared, but the last line "1,2" has no cell text, so the read fails after row
  // 1 was taken.
  WriteFile(CurrentSiteFile, "3,3\r\n1,1,Library\r\n1,2\r\n");
  ListFilesChanged = true;
  EXPECT_FALSE(ReadSiteFile());
  EXPECT_EQ(Name(1), "Library");
  EXPECT_EQ(SiteList.ColCount(), S::ColumnCount);  // the narrow header does not stick
  EXPECT_EQ(SiteList.ColWidth(S::Codes), 0);
  EXPECT_FALSE(ListFilesChanged);
  // Unlike a missing file, a damaged one keeps its name and does not switch to the untitled list.
  EXPECT_EQ(CurrentSiteFile, dir.File("Town.edn"));
  EXPECT_EQ(cursor, (std::vector<bool>{true, false}));
}

// Remote lists: downloaded into the program's folder, else the local files.
class RemoteListTest : public ListLoadingTest {
 protected:
  // Creates the program folder, writes the local pair of files and points both remote URLs at the
  // test server; downloads go to tmp.edn and tmp.key in the program folder.
  void SetUp() override {
    ListLoadingTest::SetUp();
    std::filesystem::create_directory(home);
    WriteFile(localSite, SiteFile("Local"));
    WriteFile(localKey, KeyFile("Local word"));
    CurrentSiteFile = localSite;
    CurrentKeyFile = localKey;
    Settings.UseRemoteSitesFile = true;
    Settings.RemoteSiteFileURL = server.Url("orbeta/orbeta.edn");
    Settings.RemoteKeyFileURL = server.Url("orbeta/orbeta.key");
  }

  HttpTestServer server;
  const std::string home = dir.File("program");
  // As a member, this sets ORBETA_HOME before SetUp runs and keeps it set for the fixture's
  // lifetime; `home` is initialised first because it is declared first.
  ScopedEnv programHome{"ORBETA_HOME", home};
  const std::string localSite = dir.File("Local.edn");
  const std::string localKey = dir.File("Local.key");
};

TEST_F(RemoteListTest, TheDownloadedSiteFileWinsWhenItReads) {
  struct Case {
    std::string what;
    std::optional<HttpAnswer> answer;  // nullopt: a stale tmp.edn that cannot be deleted
    bool downloaded;
    int rows;
  };
  // A download is used only when the status is 200 and the body reads as a grid file. An empty
  // body qualifies and leaves just the title row, while a 404 or an HTML page keeps the local
  // list.
  const std::vector<Case> cases{
      {"a grid file", Answer(200, SiteFile("Remote")), true, 2},
      {"an empty file", Answer(200, ""), true, 1},
      {"an error status", Answer(404, SiteFile("Remote")), false, 2},
      {"an HTML page", Answer(200, "<html><body>Maintenance</body></html>"), false, 2},
      {"a stale locked copy", std::nullopt, false, 2},
  };
  const std::string target = home + "/tmp.edn";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the previous case's download so that every case starts without a tmp.edn.
    std::filesystem::remove_all(target);
    CurrentSiteFile = localSite;
    if (c.answer) {
      server.Serve("/orbeta/orbeta.edn", *c.answer);
    } else {
      // A non-empty directory named tmp.edn cannot be removed as a file. The load then sends no
      // request and keeps the local list, as the request count below checks.
      std::filesystem::create_directories(target + "/inside");
    }
    const std::size_t requestsBefore = server.Requests().size();
    LoadSiteList();
    EXPECT_EQ(server.Requests().size(), requestsBefore + (c.answer ? 1 : 0));
    EXPECT_EQ(CurrentSiteFile, c.downloaded ? target : localSite);
    ASSERT_EQ(SiteList.RowCount(), c.rows);
    if (c.rows > 1) {
      EXPECT_EQ(Name(1), c.downloaded ? "Remote" : "Local");
    }
    EXPECT_FALSE(ListFilesChanged);
  }
}

TEST_F(RemoteListTest, KeywordFilesDownloadOrFallBackOrFail) {
  server.Serve("/orbeta/orbeta.key", Answer(200, KeyFile("Remote word")));
  // A good download becomes the keyword file in use; the site file name is untouched.
  LoadKeywordList();
  EXPECT_EQ(CurrentKeyFile, home + "/tmp.key");
  EXPECT_EQ(KeywordList.Cell(KeywordRecord::Word, 1), "Remote word");
  EXPECT_EQ(CurrentSiteFile, localSite);  // each list keeps its own name

  CurrentKeyFile = localKey;
  // An error status falls back to the local keyword file.
  server.Serve("/orbeta/orbeta.key", Answer(500, "no"));
  LoadKeywordList();
  EXPECT_EQ(CurrentKeyFile, localKey);
  EXPECT_EQ(KeywordList.Cell(KeywordRecord::Word, 1), "Local word");

  server.Serve("/orbeta/orbeta.key", Answer(200, "<html>not a list</html>"));
  // Unlike the site list, a 200 answer that does not read as a grid file is not dropped: the
  // keyword load throws EGridFileError.
  EXPECT_THROW(LoadKeywordList(), EGridFileError);
}

TEST_F(RemoteListTest, AnUnreachableServerLeavesTheLocalFiles) {
  // Connections to this URL are refused; both loads then keep the local files without throwing.
  test::RefusingPort refusing;
  Settings.RemoteSiteFileURL = refusing.Url("orbeta/orbeta.edn");
  Settings.RemoteKeyFileURL = refusing.Url("orbeta/orbeta.key");
  LoadKeywordList();
  LoadSiteList();
  EXPECT_EQ(CurrentKeyFile, localKey);
  EXPECT_EQ(CurrentSiteFile, localSite);
  EXPECT_EQ(KeywordList.Cell(KeywordRecord::Word, 1), "Local word");
  EXPECT_EQ(Name(1), "Local");
}

TEST_F(ListLoadingTest, ToolsReadAPairOfFilesAndSeeEveryError) {
  const std::string site = dir.File("Town.edn");
  WriteFile(site, SiteFile("Library"));
  WriteFile(dir.File("Town.key"), KeyFile("Maps"));
  // The keyword file is found beside the site file under the same stem, "Town.key" for "Town.edn".
  ReadListFiles(site);
  EXPECT_EQ(CurrentSiteFile, site);
  EXPECT_EQ(CurrentKeyFile, dir.File("Town.key"));
  EXPECT_EQ(Name(1), "Library");
  EXPECT_EQ(CodeOfWord("Maps"), "abc");

  std::filesystem::remove(dir.File("Town.key"));
  // Without a keyword file, the keyword list keeps only its title row and no file is created.
  ReadListFiles(site);
  EXPECT_EQ(KeywordList.RowCount(), 1);
  EXPECT_FALSE(std::filesystem::exists(dir.File("Town.key")));

  // Unlike ReadSiteFile, a missing site file throws here and no untitled keyword file is written.
  EXPECT_THROW(ReadListFiles(dir.File("Gone.edn")), EGridFileError);
  EXPECT_FALSE(std::filesystem::exists(dir.File("Untitled.key")));
  // Row 5 lies past the two declared rows, which also throws.
  WriteFile(site, "9,2\r\n1,5,x\r\n");
  EXPECT_THROW(ReadListFiles(site), EGridFileError);
}

}  // namespace
}  // namespace orbeta
