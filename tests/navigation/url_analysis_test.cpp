#include "navigation/url_analysis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/settings.h"

namespace orbeta {
namespace {

TEST(TextPrimitives, OnlyAsciiLettersLowerAndOnlyLowCodesTrim) {
  // Windows-1252 "É" (0xC9) and the no-break space (0xA0) are above 127: neither changes.
  EXPECT_EQ(LowerAscii("AbZ\xC9@[`"), "abz\xC9@[`");
  EXPECT_EQ(TrimControls(std::string("\t\r\n \x01x y\x1F ")), "x y");
  EXPECT_EQ(TrimControls("\xA0x\xA0"), "\xA0x\xA0");
  EXPECT_EQ(TrimControls(" \t "), "");
}

struct HostCase {
  std::string url;
  int rule;
  std::string host;
};

void ExpectHosts(const std::vector<HostCase>& cases) {
  for (const auto& c : cases) {
    const UrlHost got = GetUrlHost(c.url);
    EXPECT_EQ(got.rule, c.rule) << c.url;
    EXPECT_EQ(got.host, c.host) << c.url;
  }
}

TEST(GetUrlHost, ExamplesOfTheRules) {
  ExpectHosts({
      {"HTTPS://Shop.Example:8080/Path/Page.htm?x=1#top", 0, "shop.example:8080"},
      {"http://shop.example", 0, "shop.example"},
      {"  *shop.example/news  ", 1, "shop.example"},
      {"mailto:info?subject=hi", 0, ":info"},
      {"file:///C:/Kiosk/Pages/index.htm", 0, "c:\\kiosk\\pages\\"},
      {"file:///c:/site.old/docs/a.htm", 0, "c:\\"},
      {"file://server/share/page.htm", 0, "server"},
      {"about:blank", 0, "about:blank"},
      {"ftp.example/pub", 0, ".example"},
      {"", 0, ""},
  });
}

TEST(GetUrlHost, EdgeCases) {
  ExpectHosts({
      {" \t\r\n ", 0, ""},
      {"*", 1, ""},
      // Whichever of "?" and "#" comes first ends the address.
      {"http://a.example#x?y/z", 0, "a.example"},
      {"http://a.example?x#y/z", 0, "a.example"},
      // A leading "?" is a rule character, removed before the query cut.
      {"?shop.example/x?q", 2, "shop.example"},
      {"<a.example", 3, "a.example"},
      {"$a.example", 4, "a.example"},
      {"!a.example", 5, "a.example"},
      {"&a.example", 6, "a.example"},
      {"#a.example/x", 0, ""},
      {"https://a.example/x", 0, "a.example"},
      {"ftp://files.example/pub", 0, "files.example"},
      {"MAILTO:Info@Shop.Example", 0, ":info@shop.example"},
      // Drive paths: "\" separators, a trailing "\", cut above a folder name with a ".".
      {"file://c:/kiosk/a.htm", 0, "c:\\kiosk\\"},
      {"file:///c:", 0, "c:"},
      {"file:///c:/a/b.c/d/e.htm", 0, "c:\\a\\"},
      {"file:///c:.x/y", 0, "c:"},
      {"file:///", 0, ""},  // the lone "/" stays and ends the empty host
  });
}

TEST(GetUrlHost, UserInformationDoesNotHideTheContactedHost) {
  ExpectHosts({
      {"http://allowed.example@other.example/", 0, "other.example"},
      {"https://user:pass@other.example:8080/x", 0, "other.example:8080"},
      {"http://a@b@c.example/x", 0, "c.example"},
      {"ftp://allowed.example@other.example", 0, "other.example"},
      {"*http://allowed.example@other.example/", 1, "other.example"},
      // An "@" in the path, query or fragment is not in the authority.
      {"http://shop.example/path@x", 0, "shop.example"},
      {"http://shop.example?a@b/", 0, "shop.example"},
      {"http://shop.example#a@b", 0, "shop.example"},
      // Without "//" there is no authority: a mail link keeps its form.
      {"mailto:user@host", 0, ":user@host"},
      {"allowed.example@other.example/x", 0, "allowed.example@other.example"},
      // File URLs name a share, left as they are.
      {"file://user@server/share", 0, "user@server"},
  });
}

TEST(StripRuleChar, TrimsLowersAndDropsOneRuleCharacter) {
  const std::pair<std::string, std::string> cases[] = {
      {" !Shop.Example/Dir", "shop.example/dir"},
      {"#Top", "#top"},
      {"*a", "a"},
      {"?a", "a"},
      {"<a", "a"},
      {"$a", "a"},
      {"!a", "a"},
      {"&a", "a"},
      {"**a", "*a"},
      {"!", ""},
      {"  ", ""},
      {"a*", "a*"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(StripRuleChar(text), expected) << text;
}

TEST(IsLocalNonPageFile, DrivePathsWithoutAPageMarker) {
  const std::pair<std::string, bool> cases[] = {
      {"c:\\kiosk\\setup.exe", true},
      {"c:\\kiosk\\index.html", false},
      {"C:\\KIOSK\\INDEX.HTM", true},
      {"file:///c:/kiosk/setup.exe", false},
      {"c:", true},
      {"c", false},
      {"", false},
      {"d:/docs/report.pdf", true},
      {"d:/docs/report.doc", false},
      {"d:/docs/sheet.xls", false},
      {"d:/scripts/run.pl", false},
      {"d:/app/page.aspx", false},
      {"d:/app/page.asp", false},
      {"d:javascript:void(0)", true},  // its scheme is the drive letter, not a script
      {"c:\\kiosk\\notes.txt#javascript:", true},
  };
  for (const auto& [url, expected] : cases) EXPECT_EQ(IsLocalNonPageFile(url), expected) << url;
}

TEST(Schemes, OnlyTheTextBeforeTheFirstColonCounts) {
  struct Case {
    std::string url;
    std::string scheme;
  };
  const Case cases[] = {
      {"javascript:void(0)", "javascript"},
      {" \t JavaScript:x", "javascript"},
      {"java\tscr\nipt:x", "javascript"},  // the engine drops tabs and line breaks
      {"\x01MAILTO:a@b.example ", "mailto"},
      {"ftp://files.example/", "ftp"},
      {"http://evil.example/?q=javascript:", "http"},
      {"http://evil.example/#javascript:x", "http"},
      {"http://evil.example/javascript:x/", "http"},
      {"http://javascript:x@evil.example/", "http"},
      {"HTTP://EVIL.EXAMPLE/?JAVASCRIPT:", "http"},
      {"evil.example/?mailto:x", "evil.example/?mailto"},
      {"no colon", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(UrlScheme(c.url), c.scheme) << c.url;
  EXPECT_TRUE(HasScheme("Mailto:x", "mailto"));
  EXPECT_FALSE(HasScheme("http://x/?mailto:x", "mailto"));
}

TEST(ScriptTests, ScriptAddressesByTheirSchemeOnly) {
  struct Case {
    std::string url;
    bool close, moveTo, print, javaScript;
  };
  const Case cases[] = {
      {"JavaScript:Window.Close()", true, false, false, true},
      {"JavaScript:Window.Close ()", false, false, false, true},
      {"javascript:self.MoveTo(0,0)", false, true, false, true},
      {"javascript:window.PRINT()", false, false, true, true},
      {" \tjavascript:window.close()", true, false, false, true},
      {"http://shop.example/go?u=javascript:x", false, false, false, false},
      {"http://shop.example/#javascript:window.close()", false, false, false, false},
      {"http://javascript:window.close()@shop.example/", false, false, false, false},
      {"http://shop.example/a.close().moveto(.print(", false, false, false, false},
      {"http://shop.example/close()", false, false, false, false},
      {"", false, false, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsCloseScript(c.url), c.close) << c.url;
    EXPECT_EQ(IsMoveToScript(c.url), c.moveTo) << c.url;
    EXPECT_EQ(IsPrintScript(c.url), c.print) << c.url;
    EXPECT_EQ(IsJavaScriptUrl(c.url), c.javaScript) << c.url;
  }
}

class ExtensionLists : public ::testing::Test {
 protected:
  void SetUp() override {
    savedForbidden_ = Settings.ForbiddenExt;
    savedAvailable_ = Settings.AvailableExt;
  }
  void TearDown() override {
    Settings.ForbiddenExt = savedForbidden_;
    Settings.AvailableExt = savedAvailable_;
  }

 private:
  std::vector<std::string> savedForbidden_;
  std::vector<std::string> savedAvailable_;
};

TEST_F(ExtensionLists, DecodedCaseFoldedMatchAnywhereInTheUrl) {
  Settings.ForbiddenExt = {"", ".Exe", "q"};
  Settings.AvailableExt = {};
  const std::pair<std::string, bool> cases[] = {
      {"http://shop.example/setup.exe", true},
      {"http://shop.exel.example/", true},
      {"http://shop.example/SETUP.EXE", true},
      {"http://shop.example/setup.%65xe", true},
      {"http://shop.example/setup%2EEXE", true},
      {"http://shop.example/setup.%2565xe", false},  // decoded once, as the server does
      {"http://shop.example/setup.e%", false},
      {"http://shop.example/?f=a.exe", true},
      {"qy", true},
      {"q", false},   // one character never matches
      {"ab", false},  // the empty entry matches nothing
      {"", false},
  };
  for (const auto& [url, expected] : cases) {
    EXPECT_EQ(HasForbiddenExt(url), expected) << url;
    EXPECT_FALSE(HasAvailableExt(url)) << url;
  }
}

TEST_F(ExtensionLists, EachTestReadsItsOwnList) {
  Settings.ForbiddenExt = {".exe"};
  Settings.AvailableExt = {"", ".pdf"};
  EXPECT_TRUE(HasAvailableExt("http://shop.example/a.pdf"));
  EXPECT_FALSE(HasAvailableExt("http://shop.example/a.exe"));
  EXPECT_FALSE(HasForbiddenExt("http://shop.example/a.pdf"));
  EXPECT_TRUE(HasAvailableExt("http://shop.example/a.PDF"));
  Settings.ForbiddenExt = {};
  EXPECT_FALSE(HasForbiddenExt("http://shop.example/a.exe"));
}

TEST(UrlNamesFile, DotInTheLastPathSegment) {
  const std::pair<std::string, bool> cases[] = {
      {"http://shop.example", false},
      {"http://shop.example/", false},
      {"http://shop.example/docs/report", false},
      {"http://shop.example/docs/report.pdf", true},
      {"http://shop.example/docs/report%2Epdf", true},
      {"http://shop.example/find?f=a/b", false},
      {"HTTP://shop.example", true},
      {"https://shop.example", false},
      {"https://shop.example/a/b.txt", true},
      {"ftp://shop.example", true},
      {"report.pdf", false},
      {"", false},
  };
  for (const auto& [url, expected] : cases) EXPECT_EQ(UrlNamesFile(url), expected) << url;
}

}  // namespace
}  // namespace orbeta
