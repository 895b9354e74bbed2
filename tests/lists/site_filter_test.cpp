/*
 * Checks the site rule filter three ways. Seeded random lists and addresses confirm that
 * SiteRuleIndex::Decide gives the same SiteDecision as the row-by-row ScanSiteRules in both rule
 * modes. A table of hand-written cases fixes which rows match in Contains and Strict mode. A
 * fixture walk edits the shared SiteList in many ways and checks CheckSiteUrl after each edit.
 * Generator draws from small vectors so that rules and addresses overlap often.
 */
#include "lists/site_filter.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "lists/lists_fixture.h"
#include "lists/site_list.h"

namespace orbeta {

// Lets gtest print a failing SiteDecision as its row and verdict instead of raw bytes.
void PrintTo(const SiteDecision& decision, std::ostream* out) {
  *out << "row " << decision.row << (decision.allowed ? " admits" : " refuses");
}

namespace {

using S = SiteRecord;

// Few words, so that rules and addresses meet often: hosts inside hosts, rules inside paths.
const std::vector<std::string> kWords{"a",   "ab",  "b",   "town", "Town", "museum",  "zoo",
                                      "ads", "ADS", "www", "shop", "news", "caf\xE9", "caf\xC9"};
// The empty ending leaves a host as bare words, and the upper-case ending differs from the first
// only in case.
const std::vector<std::string> kEndings{".example", ".EXAMPLE", ".ex", "", "-park.example"};
// Every home page form: each rule character, plain and "<" pages, blanks and controls around.
const std::vector<std::string> kRuleForms{"*",       "?",  "&",   "$",  "!",   "<",       "",
                                          "http://", " *", "\t$", "$ ", "!\t", "$http://"};

// Every draw advances the one engine, so a seed replays the same lists and addresses only while
// the calls come in the same order.
class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}

  template <typename T>
  const T& Pick(const std::vector<T>& items) {
    // The vector must not be empty, since the upper bound is its size minus one.
    return items[std::uniform_int_distribution<std::size_t>(0, items.size() - 1)(random_)];
  }
  // Draws 0 to 99 and compares, so Chance(40) is true for 40 of the 100 values, Chance(0) never
  // and Chance(100) always.
  bool Chance(int percent) { return std::uniform_int_distribution<int>(0, 99)(random_) < percent; }

  std::string Host() {
    std::string host = Pick(kWords);
    while (Chance(40)) host = Pick(kWords) + "." + host;  // sub-hosts
    return host + Pick(kEndings);
  }

  // A domain cell and a home page cell mixing every rule kind.
  std::pair<std::string, std::string> Row() {
    const std::string& form = Pick(kRuleForms);
    // The domain cell is empty one time in ten; otherwise it is a full host or a single word with
    // equal odds.
    std::string domain = Chance(10) ? "" : Chance(50) ? Host() : Pick(kWords);
    // The rest is either a host or a path such as "/shop" or "/shop/".
    std::string rest = Chance(50) ? Host() : "/" + Pick(kWords) + (Chance(50) ? "/" : "");
    if (Chance(10)) rest.clear();
    if (Chance(20)) rest += " \r";
    // The cell is the rule form followed by the rest; for example, form "$" and rest "/news/" give
    // "$/news/".
    return {domain, form + rest};
  }

  std::string Address() {
    // The schemes include upper case, a non-web scheme, none at all, and one led by a rule
    // character.
    static const std::vector<std::string> schemes{"http://",  "HTTPS://", "ftp://",  "",
                                                  "file:///", "mailto:",  "*http://"};
    std::string address = Pick(schemes);
    if (Chance(15)) address += Pick(kWords) + (Chance(50) ? ":secret" : "") + "@";  // user information
    address += Host();
    if (Chance(20)) address += ":8080";
    if (Chance(60)) address += "/" + Pick(kWords) + "/" + Pick(kWords) + ".htm";
    if (Chance(15)) address += "?q=" + Host();
    if (Chance(10)) address += "#" + Pick(kWords);
    if (Chance(10)) address = "  " + address + " ";
    return address;
  }

 private:
  std::mt19937 random_;
};

// Row 0 is left unset and rows 1 to rows hold data; when cols does not reach S::HomePage the loop
// writes nothing, so the table has no rules.
GridTable GeneratedList(Generator& generate, int rows, int cols = S::ColumnCount) {
  GridTable table(cols, rows + 1);
  for (int row = 1; row <= rows && cols > S::HomePage; ++row) {
    const auto [domain, homePage] = generate.Row();
    table.SetCell(S::Domain, row, domain);
    table.SetCell(S::HomePage, row, homePage);
  }
  return table;
}

TEST(SiteFilter, TheIndexDecidesAsTheRowByRowReading) {
  for (const SiteRuleMode mode : {SiteRuleMode::Contains, SiteRuleMode::Strict}) {
    const char* modeName = mode == SiteRuleMode::Strict ? "strict" : "contains";
    for (const unsigned seed : {1u, 2u, 3u}) {
      Generator generate(seed);
      // Zero rows checks the empty table; the Generator carries on across sizes, so each size gets
      // fresh lists and addresses.
      for (const int rows : {0, 1, 40, 3000}) {
        const GridTable table = GeneratedList(generate, rows);
        const SiteRuleIndex index(table, mode);
        int decided = 0;
        for (int i = 0; i < 3000; ++i) {
          const std::string url = generate.Address();
          const SiteAddress address = ReadSiteAddress(url);
          const SiteDecision expected = ScanSiteRules(table, address, mode);
          // ASSERT stops at the first disagreement and reports the mode, seed, size and address.
          ASSERT_EQ(index.Decide(address), expected)
              << modeName << ", seed " << seed << ", " << rows << " rows: " << url;
          // Counts the addresses that some row decided, that is, where row is not 0.
          decided += expected.row != 0;
        }
        // The generated cases reach the decisive rows, not only the empty verdict.
        if (rows >= 40) {
          // With 3000 addresses, more than 300 must reach a row, so agreement on empty verdicts
          // alone cannot pass.
          EXPECT_GT(decided, 300) << modeName << ", seed " << seed;
        }
      }
    }
  }
}

// Strict rules admit a domain and its sub-domains, or addresses that begin with the rule text;
// the refusing rows keep their wider searches.
TEST(SiteFilter, StrictRulesAdmitOnlyWhatTheRowNames) {
  // containsMatches and strictMatches tell whether row 1 should decide the address in each mode.
  struct Case {
    const char* domain;
    const char* homePage;
    const char* url;
    bool containsMatches;
    bool strictMatches;
  };
  const Case cases[] = {
      {"library.example", "*library.example", "http://library.example/", true, true},
      {"library.example", "*library.example", "http://www.LIBRARY.example/x", true, true},
      {"library.example", "*library.example", "http://library.example.attacker.net/", true, false},
      {"library.example", "?library.example", "http://mylibrary.example/", true, false},
      {"museum", "*museum.example", "http://museum.evil.example/", true, false},
      {"museum.example", "*museum.example", "http://museum.example:8080/", true, false},
      {"", "$library.example/kids", "http://library.example/kids/a.htm", true, true},
      {"", "$http://Library.example/kids", "https://library.example/kids/", false, true},
      {"", "$library.example/kids", "http://evil.example/library.example/kids", true, false},
      {"", "$/kids/", "http://evil.example/kids/", true, false},
      {"", "$library.example", "http://library.example.attacker.net/", true, true},
      {"ads", "&", "http://ads.library.example/", true, true},  // refusing rows as before
      {"", "!/private/", "http://library.example/private/", true, true},
  };
  for (const Case& c : cases) {
    GridTable table(S::ColumnCount, 2);
    table.SetCell(S::Domain, 1, c.domain);
    table.SetCell(S::HomePage, 1, c.homePage);
    const SiteAddress address = ReadSiteAddress(c.url);
    // Rows led by & or ! refuse, so an admit is expected only from a matching row that is not
    // refusing.
    const bool refusing = c.homePage[0] == '&' || c.homePage[0] == '!';
    for (const SiteRuleMode mode : {SiteRuleMode::Contains, SiteRuleMode::Strict}) {
      const bool expected = mode == SiteRuleMode::Strict ? c.strictMatches : c.containsMatches;
      const SiteDecision decision = ScanSiteRules(table, address, mode);
      const std::string what =
          c.homePage + std::string(" ") + c.url + (mode == SiteRuleMode::Strict ? " (strict)" : " (contains)");
      EXPECT_EQ(decision.row == 1, expected) << what;
      EXPECT_EQ(decision.allowed, expected && !refusing) << what;
      // Each hand case also checks that a fresh index agrees with the scan.
      EXPECT_EQ(SiteRuleIndex(table, mode).Decide(address), decision) << what;
    }
  }
}

TEST(SiteFilter, ATableWithoutRuleColumnsAdmitsOnlyAnEmptyHost) {
  Generator generate(4);
  // Only S::HomePage columns are made, so GeneratedList writes no cells.
  const GridTable table = GeneratedList(generate, 5, S::HomePage);
  const SiteRuleIndex index(table);
  for (const char* url : {"http:///page.htm", "http://town.example/", "$"}) {
    const SiteAddress address = ReadSiteAddress(url);
    EXPECT_EQ(index.Decide(address), ScanSiteRules(table, address)) << url;
  }
  EXPECT_EQ(index.Decide(ReadSiteAddress("http:///page.htm")), (SiteDecision{1, true}));
}

// The ListsTest base supplies the shared SiteList state that each step below edits.
class SiteListIndexTest : public test::ListsTest {};

// The lookup reflects each change of the table at once, whichever way it is made.
TEST_F(SiteListIndexTest, EveryChangeOfTheListCountsAtTheNextLookup) {
  // The same address is checked after every step.
  const std::string address = "http://www.town.example/private/a.htm";
  struct Step {
    const char* change;
    std::function<void()> apply;
    bool allowed;
  };
  // The steps run in order, and each one edits the list the previous one left, so each expected
  // verdict depends on the steps before it.
  const std::vector<Step> steps{
      {"a plain row", [] { AddSite("Town", "www.town.example", "http://www.town.example/"); }, true},
      {"its domain edited", [] { SiteList.SetCell(S::Domain, 1, "town.example"); }, false},
      {"a host rule", [] { AddSite("Towns", "town", "*town"); }, true},
      {"a refusing row first", [] { SiteList.InsertRow(1), SiteList.SetCell(S::HomePage, 1, "!/private/"); }, false},
      {"the refusing row last", [] { SiteList.MoveRow(1, SiteList.RowCount() - 1); }, true},
      {"rows swapped back", [] { SiteList.SwapRows(1, SiteList.RowCount() - 1); }, false},
      {"its rule cleared", [] { SiteList.ClearRow(1); }, true},
      {"the host rule deleted", [] { SiteList.DeleteRow(2); }, false},
      {"another table", [] { SiteList = GridTable(S::ColumnCount, 2), SiteList.SetCell(S::HomePage, 1, "$town"); },
       true},
      {"columns narrowed", [] { SiteList.ResizeColumns(S::HomePage); }, false},
      {"columns back", [] { SiteList.ResizeColumns(S::ColumnCount); }, false},
      {"a copy of a list", [] { SiteList = GridTable(SiteList), AddSite("All", ".example", "?"); }, true},
      {"emptied", [] { SiteList.Clear(); }, false},
      {"a refusing row before an admitting one",
       [] {
         // The comma operator runs both cell edits of a row in one statement.
         SiteList.SetCell(S::Name, 1, "B"), SiteList.SetCell(S::HomePage, 1, "!private");
         SiteList.SetCell(S::Name, 2, "A"), SiteList.SetCell(S::HomePage, 2, "$town");
       },
       false},
      {"sorted by name", [] { SortSiteList(S::Name); }, true},
      {"rows dropped", [] { SiteList.ResizeRows(1); }, false},
  };
  // The check follows each change directly, with no rebuild step, so the lookup must pick up the
  // change by itself.
  for (const Step& step : steps) {
    step.apply();
    EXPECT_EQ(CheckSiteUrl(address), step.allowed) << step.change;
  }
}

}  // namespace
}  // namespace orbeta
