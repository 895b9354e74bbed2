// orbeta-admin explain: the navigation filter judged from outside the kiosk, on a real
// settings file, site list and dictionary.
#include <gtest/gtest.h>

#include "app/admin_password.h"
#include "admin/lock_check.h"
#include "support/http_test_server.h"
#include "support/test_support.h"

namespace orbeta {
namespace {

using test::RunProgram;
using test::ScopedEnv;
using test::TempDir;
using test::WriteFile;

// The fixture writes these settings and a site list, stores an administrator password, and then
// runs the admin program's explain, check, list and host commands as child processes. Each address
// given to explain yields one output line of TAB-separated fields: the address, the decision, the
// status text, and for mail and launcher links a note on what would be started. Settings and site
// rows end in CRLF. Several tests edit copies of kSettings by finding a key's text and replacing
// exactly that many characters. The site list gives each cell as a column, a row and a value.
constexpr char kSettings[] =
    "[Security]\r\nSecurity OFF=0\r\nSite Control OFF=0\r\nValidateOnLine=0\r\nUse MailTo=1\r\n"
    "Use FTP=0\r\nForbiddenExt=.exe\r\nForbiddenExtCount=1\r\n"
    "[Language]\r\nLanguage=2\r\n"
    "[System]\r\nMailer=Postrel.exe\r\n"
    "[Kiosk mode]\r\nProgramsToLaunched=True,/bin/true\r\n";

// A library listed by its host, every host with "town" in it, and a private part refused
// by a "!" rule that stands after the library's row in the file.
constexpr char kSites[] =
    "9,4\r\n"
    "1,1,Library\r\n2,1,>\r\n4,1,library.example\r\n5,1,http://library.example/\r\n"
    "1,2,Towns\r\n2,2,>\r\n4,2,town\r\n5,2,*town\r\n"
    "4,3,library.example\r\n5,3,!library.example/private\r\n";

// Each test gets its own temporary directory holding both files, and WINDIR and ORBETA_REGISTRY
// point into it while the test runs, so the child programs read and write there.
class ExplainTest : public ::testing::Test {
 protected:
  // Members are built in declaration order before this body runs, so the directory and both
  // environment overrides already exist when the files are written and the password is stored.
  ExplainTest() {
    WriteFile(dir_.File("Orbeta.ini"), kSettings);
    WriteFile(dir_.File("sites.edn"), kSites);
    StorePassword();
  }
  // A stored password, so the kiosk is as an administrator left it.
  void StorePassword() { RunProgram("orbeta-admin", {"password", "set"}, "librarian\n"); }
  // Prepends the command and both file options, so callers pass only flags and addresses; the
  // program must exit 0. Output is split at each '\n' and any text after the last one is dropped,
  // so "a\tndAllow\tx\nb\n" gives the two lines "a\tndAllow\tx" and "b".
  std::vector<std::string> Explain(std::vector<std::string> args) {
    args.insert(args.begin(), {"explain", "--settings", dir_.File("Orbeta.ini"), "--sites", dir_.File("sites.edn")});
    const auto result = RunProgram("orbeta-admin", args);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::string> lines;
    // end is assigned in the loop condition before the body reads it, and start then moves past
    // the newline.
    for (std::size_t start = 0, end; (end = result.out.find('\n', start)) != std::string::npos; start = end + 1)
      lines.push_back(result.out.substr(start, end - start));
    return lines;
  }

  TempDir dir_;
  // Declared after dir_ because its initializer reads dir_.path().
  ScopedEnv windir_{"WINDIR", dir_.path()};
  // Keeps the stored password, among other registry values, inside the temporary directory.
  ScopedEnv registry_{"ORBETA_REGISTRY", dir_.File("registry")};
};

TEST_F(ExplainTest, MainWindowDecisions) {
  struct Case {
    const char* url;
    const char* line;  // after the address and a TAB
  };
  const Case cases[] = {
      {"http://library.example/", "ndAllow\thttp://library.example/"},
      {"HTTP://Library.Example/news", "ndAllow\tHTTP://Library.Example/news"},
      {"http://www.library.example/", "ndRefuseSite\tThe domain www.library.example is not allowed"},
      {"http://library.example:8080/", "ndRefuseSite\tThe domain library.example:8080 is not allowed"},
      {"http://newtown.example/", "ndAllow\thttp://newtown.example/"},
      {"http://library.example@evil.example/", "ndRefuseSite\tThe domain evil.example is not allowed"},
      {"http://library.example/setup.exe", "ndRefuseItem\tAccess denied: this kind of link or file is not allowed"},
      {"http://library.example/SETUP.EXE", "ndRefuseItem\tAccess denied: this kind of link or file is not allowed"},
      {"http://library.example/setup.%65xe", "ndRefuseItem\tAccess denied: this kind of link or file is not allowed"},
      {"ftp://library.example/", "ndRefuseItem\tAccess denied: this kind of link or file is not allowed"},
      {"javascript:void(0)", "ndAllowKeepState\tjavascript:void(0)"},
      {"mailto:info@library.example?subject=a;b",
       "ndHandOffMail\tmailto:info@library.example?subject=a;b\t"
       "mail program not started: Postrel.exe securityon useSingleMailConfig info@library.example?subject=a;b"},
      {"run:1/", "ndLaunchProgram\t\tprogram not started: /bin/true"},
      {"http://x.example/?go=run:7", "ndLaunchProgram\t\tno program to start"},
      {"run:x", "ndLaunchProgram\t\tno program to start"},
  };
  std::vector<std::string> urls;
  for (const Case& c : cases) urls.push_back(c.url);
  const auto lines = Explain(urls);
  // ASSERT ends the test on a count mismatch, before the loop could index past the end of lines.
  ASSERT_EQ(lines.size(), std::size(cases));
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], std::string(cases[i].url) + "\t" + cases[i].line);
}

// A scheme-like text in a query, fragment, path or user part changes nothing, in upper or lower
// case. The host is still evil.example, which no row lists, and it is refused in the main window
// and in a pop-up alike.
TEST_F(ExplainTest, ScriptMailAndFtpTextsOutsideTheSchemeOpenNoForbiddenSite) {
  const std::string refused = "\tndRefuseSite\tThe domain evil.example is not allowed";
  for (const char* url :
       {"http://evil.example/?q=javascript:", "http://evil.example/#javascript:x", "http://evil.example/javascript:x/",
        "HTTP://EVIL.EXAMPLE/?JAVASCRIPT:", "http://javascript:x@evil.example/", "http://evil.example/?mailto:x",
        "http://evil.example/ftp://x"}) {
    EXPECT_EQ(Explain({url})[0], url + refused);
    EXPECT_EQ(Explain({"--popup", url})[0], url + refused) << "pop-up";
  }
}

// "file://" in an address's path, query or fragment makes no other host of it: only a file
// address reads with back slashes and its whole path as its host.
TEST_F(ExplainTest, FileSchemeTextOutsideTheSchemeMovesNoHost) {
  WriteFile(dir_.File("sites.edn"),
            "9,3\r\n"
            "1,1,Library and its sub-sites\r\n2,1,>\r\n4,1,library.example\r\n5,1,*library.example\r\n"
            "1,2,Catalogue\r\n2,2,>\r\n4,2,catalogue.example\r\n5,2,http://catalogue.example/\r\n");
  const std::string refused = "ndRefuseSite\tThe domain evil.example is not allowed";
  const std::string refusedItem = "ndRefuseItem\tAccess denied: this kind of link or file is not allowed";
  struct Case {
    const char* url;
    std::string line;  // after the address and a TAB, in both windows
  };
  // Each expected line serves both windows, except for allowed pages in a pop-up, handled below.
  const Case cases[] = {
      // escapes: the "*" row found its text in the path once "/" had become "\"
      {"http://evil.example/library.example#file://", refused},
      {"http://evil.example/library.example/file://", refused},
      {"https://evil.example/?x=file://library.example", refused},
      {"http://evil.example/FILE://library.example", refused},
      // allowed pages whose query or fragment holds the text
      {"http://catalogue.example/search?q=file://x", "ndAllow\thttp://catalogue.example/search?q=file://x"},
      {"http://www.library.example/#file://", "ndAllow\thttp://www.library.example/#file://"},
      // file addresses as before
      {"file:///C:/Kiosk/page.htm", "ndAllow\tfile:///C:/Kiosk/page.htm"},
      {"FILE:///c:/kiosk/library.example/a.htm", "ndAllow\tFILE:///c:/kiosk/library.example/a.htm"},
      {"file:///C:/Kiosk/setup.exe", refusedItem},
  };
  for (const Case& c : cases) {
    // Each address runs twice, once plain and once with --popup, in a separate program run each
    // time.
    for (const bool popup : {false, true}) {
      const std::string line =
          Explain(popup ? std::vector<std::string>{"--popup", c.url} : std::vector<std::string>{c.url})[0];
      std::string expected = std::string(c.url) + "\t" + c.line;
      // A pop-up writes no status text for the pages it allows.
      if (popup && c.line.starts_with("ndAllow\t")) expected = std::string(c.url) + "\tndAllow\t";
      EXPECT_EQ(line, expected) << (popup ? "pop-up" : "main window");
    }
  }
}

TEST_F(ExplainTest, RuleRowsComeFirstOnceSorted) {
  // The "!" row stands after the library's row in the file; sorted on the home page column it
  // comes first and stops the scan, so the private part is not listed.
  EXPECT_EQ(Explain({"http://library.example/private/a"})[0],
            "http://library.example/private/a\tndRefuseSite\tThe domain library.example is not allowed");
}

// In a pop-up, a mailto: link is simply allowed with no status text. run:1/ is not a launcher link
// there but an address whose host reads as "run:1". With --admin, every address is allowed
// unrestricted, even a forbidden .exe on an unlisted host.
TEST_F(ExplainTest, PopupsAndAdministrator) {
  EXPECT_EQ(Explain({"--popup", "mailto:a@b.example", "run:1/"}),
            (std::vector<std::string>{"mailto:a@b.example\tndAllow\t",
                                      "run:1/\tndRefuseSite\tThe domain run:1 is not allowed"}));
  EXPECT_EQ(Explain({"--admin", "http://evil.example/x.exe"})[0],
            "http://evil.example/x.exe\tndAllowUnrestricted\thttp://evil.example/x.exe");
}

TEST_F(ExplainTest, StateCarriesFromOneAddressToTheNext) {
  const std::string state = dir_.File("state.ini");
  Explain({"--state", state, "http://www.library.example/"});
  // The status bar keeps the refusal when a launcher link leaves it alone.
  EXPECT_EQ(Explain({"--state", state, "run:x"})[0],
            "run:x\tndLaunchProgram\tThe domain www.library.example is not allowed\tno program to start");
  EXPECT_EQ(Explain({"run:x"})[0], "run:x\tndLaunchProgram\t\tno program to start");
}

TEST_F(ExplainTest, UnlistedHostsAskTheValidationServerOnce) {
  test::HttpTestServer server;
  server.Serve("/LB.php?url=museum.example", test::HttpAnswer::Body("<html>1</html>"));
  server.Serve("/LB.php?url=games.example", test::HttpAnswer::Body("<html>0</html>"));
  std::string settings = kSettings;
  // 16 is the length of "ValidateOnLine=0", so only that key is replaced, by three lines.
  settings.replace(settings.find("ValidateOnLine=0"), 16,
                   "ValidateOnLine=1\r\nUseWhiteList=1\r\nValidationServer=" + server.BaseUrl());
  WriteFile(dir_.File("Orbeta.ini"), settings);
  const std::string state = dir_.File("state.ini");
  EXPECT_EQ(Explain({"--state", state, "http://museum.example/a", "http://museum.example/b"}),
            (std::vector<std::string>{"http://museum.example/a\tndAllow\tConnected to host !",
                                      "http://museum.example/b\tndAllow\tChecking the site online..."}));
  EXPECT_EQ(Explain({"--state", state, "http://museum.example/c", "http://games.example/"})[1],
            "http://games.example/\tndRefuseSite\tThe domain games.example is not allowed");
  EXPECT_EQ(server.Requests(), (std::vector<std::string>{"/LB.php?url=museum.example", "/LB.php?url=games.example"}));
}

// check prints one line per finding and exits 1 if anything is found. Otherwise it prints "nothing
// found" with the state of Strict Site Rules and exits 0. The lambda swaps the 36 characters of
// the two security keys and their CRLFs for the given keys, and widens the 17-character
// ForbiddenExt entry to two extensions.
TEST_F(ExplainTest, CheckListsWhatWeakensTheLock) {
  const auto check = [&](const std::string& securityKeys, const std::string& sites) {
    std::string settings = kSettings;
    settings.replace(settings.find("Security OFF=0\r\nSite Control OFF=0\r\n"), 36, securityKeys);
    settings.replace(settings.find("ForbiddenExt=.exe"), 17, "ForbiddenExt=.exe;.sh");
    WriteFile(dir_.File("Orbeta.ini"), settings);
    WriteFile(dir_.File("sites.edn"), sites);
    return RunProgram("orbeta-admin",
                      {"check", "--settings", dir_.File("Orbeta.ini"), "--sites", dir_.File("sites.edn")});
  };
  const std::string locked = "Security OFF=0\r\nSite Control OFF=0\r\nHotKey=0\r\n";
  const std::string tight = locked + "Strict Site Rules=1\r\n";
  // Builds a one-site list with the name in column 1, ">" in column 2, the domain in column 4 and
  // the home page in column 5.
  const auto row = [](const std::string& name, const std::string& domain, const std::string& homePage) {
    return "9,2\r\n1,1," + name + "\r\n2,1,>\r\n4,1," + domain + "\r\n5,1," + homePage + "\r\n";
  };
  struct Case {
    std::string keys, sites;
    std::vector<std::string> lines;
  };
  const std::string library = row("Library", "library.example", "*library.example");
  const std::string off = " (Strict Site Rules is off)";
  // A "*" or "?" home page lets in a longer host that holds the listed name, and is reported only
  // while Strict Site Rules is off. A "$" path or full address is likewise silent with the rules
  // on, but "$library.example" is still reported. The " (Strict Site Rules is off)" tail marks
  // each finding made with the rules off.
  const Case cases[] = {
      {tight, library, {"nothing found (Strict Site Rules is on)"}},
      {locked,
       library,
       {"site \"Library\" (*library.example) also lets in http://library.example.attacker.example/" + off}},
      {locked,
       row("Museum", "museum", "?museum.example"),
       {"site \"Museum\" (?museum.example) also lets in http://museum.attacker.example/" + off}},
      {locked,
       row("Kids", "", "$/kids/"),
       {"site \"Kids\" ($/kids/) also lets in http://attacker.example/kids/" + off}},
      {tight, row("Kids", "", "$/kids/"), {"nothing found (Strict Site Rules is on)"}},
      {tight,
       row("Library", "", "$library.example"),
       {"site \"Library\" ($library.example) also lets in http://library.example.attacker.example/"}},
      {tight, row("Library", "", "$http://library.example/"), {"nothing found (Strict Site Rules is on)"}},
      // a row that an earlier refusal overrules lets nothing more in
      {locked,
       "9,3\r\n1,1,Library\r\n2,1,>\r\n4,1,library.example\r\n5,1,*library.example\r\n"
       "4,2,attacker\r\n5,2,&\r\n",
       {"nothing found (Strict Site Rules is off)"}},
      {"HotKey=1\r\nStrict Site Rules=1\r\nSecurity OFF=1\r\nSite Control OFF=1\r\n",
       library,
       {kHotKeyUnlockWarning,
        "\"Security OFF\"=1 in \"Security\": the kiosk is unlocked, visitors open any page and file",
        "\"Site Control OFF\"=1 in \"Security\": the site list is not asked, visitors open every site"}},
  };
  for (const Case& c : cases) {
    const auto result = check(c.keys, c.sites);
    std::string expected;
    for (const std::string& line : c.lines) expected += line + "\n";
    EXPECT_EQ(result.out, expected) << c.keys << c.sites;
    // Exit 0 goes with "nothing found" and exit 1 with any finding.
    EXPECT_EQ(result.exitCode, c.lines[0].starts_with("nothing found") ? 0 : 1) << result.err;
  }

  // The default password and an empty forbidden list, from a kiosk that stored no password.
  ScopedEnv freshRegistry{"ORBETA_REGISTRY", dir_.File("fresh-registry")};
  std::string settings = kSettings;
  // The 38 characters cover "ForbiddenExt=.exe", its CRLF and "ForbiddenExtCount=1", which leaves
  // no forbidden extension.
  settings.replace(settings.find("ForbiddenExt=.exe\r\nForbiddenExtCount=1"), 38, "ForbiddenExtCount=0");
  // replace returns settings itself, so the file gets tight's keys just after the [Security]
  // header, together with the emptied forbidden list from the line before.
  WriteFile(dir_.File("Orbeta.ini"), settings.replace(settings.find("[Security]\r\n"), 12, "[Security]\r\n" + tight));
  WriteFile(dir_.File("sites.edn"), library);
  const auto result =
      RunProgram("orbeta-admin", {"check", "--settings", dir_.File("Orbeta.ini"), "--sites", dir_.File("sites.edn")});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, std::string(kDefaultPasswordWarning) +
                            "\n\"ForbiddenExt\" in \"Security\" is empty: no kind of file is refused, programs "
                            "included\n");
}

// The configuration every installed kiosk starts with: no unlock gesture, strict rules, and
// nothing to report once the owner has set a password.
TEST_F(ExplainTest, TheShippedConfigurationWeakensNothing) {
  // Reads the files kept in the source tree instead of the fixture's. The fixture has already
  // stored a password, so no password warning is expected.
  const std::string shipped = std::string(ORBETA_SOURCE_DIR) + "/data/kiosk/";
  const auto result =
      RunProgram("orbeta-admin", {"check", "--settings", shipped + "Orbeta.ini", "--sites", shipped + "Orbeta.edn"});
  EXPECT_EQ(result.out, "nothing found (Strict Site Rules is on)\n") << result.err;
  EXPECT_EQ(result.exitCode, 0);
}

// dump writes one TAB-separated line per row. export picks its format from the target's extension:
// .txt gives comma-separated CRLF rows, .html gives a table, and .edn is refused with exit code 2.
TEST_F(ExplainTest, ListDumpAndExport) {
  const auto dump = RunProgram("orbeta-admin", {"list", "dump", dir_.File("sites.edn")});
  EXPECT_EQ(dump.exitCode, 0) << dump.err;
  EXPECT_NE(dump.out.find("\tLibrary\t>\t\tlibrary.example\thttp://library.example/\t\t\t\n"), std::string::npos)
      << dump.out;
  EXPECT_EQ(RunProgram("orbeta-admin", {"list", "export", dir_.File("sites.edn"), dir_.File("sites.txt")}).exitCode, 0);
  EXPECT_NE(test::ReadFile(dir_.File("sites.txt")).find(",Towns,>,,town,*town,,,\r\n"), std::string::npos);
  EXPECT_EQ(RunProgram("orbeta-admin", {"list", "export", dir_.File("sites.edn"), dir_.File("sites.html")}).exitCode,
            0);
  EXPECT_TRUE(test::ReadFile(dir_.File("sites.html")).starts_with("<table border=1>"));
  EXPECT_EQ(RunProgram("orbeta-admin", {"list", "export", dir_.File("sites.edn"), dir_.File("x.edn")}).exitCode, 2);
}

// host prints whether an entry is a rule, and its host in lower case with the "*" and the path
// dropped. Usage errors exit 2. A missing site list exits 1 and names the file on standard error.
TEST_F(ExplainTest, HostAndUsage) {
  EXPECT_EQ(RunProgram("orbeta-admin", {"host", "*Shop.Example/news"}).out, "rule=1 host=shop.example\n");
  EXPECT_EQ(RunProgram("orbeta-admin", {"host", "mailto:info?subject=hi"}).out, "rule=0 host=:info\n");
  EXPECT_EQ(RunProgram("orbeta-admin", {"explain"}).exitCode, 2);
  EXPECT_EQ(RunProgram("orbeta-admin", {"explain", "--frob", "x"}).exitCode, 2);
  const auto missing = RunProgram("orbeta-admin", {"explain", "--settings", dir_.File("Orbeta.ini"), "--sites",
                                                   dir_.File("none.edn"), "http://a/"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("none.edn"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace orbeta
