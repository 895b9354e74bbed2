/*
 * Tests how GLib TLS certificate error flags become a list of problems. Each problem and the
 * refusal texts have an entry in every language of dictionary.tsv. RefuseUntrustedCertificate sets
 * the state and status and writes the message log and the visit log. It returns an HTML page that
 * shows the address escaped and links only home. When the visit log cannot be written, the refusal
 * still happens and one warning is logged.
 */
#include "navigation/certificate_problems.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/settings.h"
#include "app/shared_state.h"
#include "language/dictionary.h"
#include "language/text_ids.h"
#include "navigation/navigation_filter.h"
#include "support/log_capture.h"
#include "support/test_support.h"

namespace orbeta {
namespace {

using P = CertificateProblem;
using test::ReadFile;
using test::ScopedEnv;
using test::TempDir;

TEST(CertificateProblems, EveryFlagGivesItsReasonAndARefusalAlwaysHasOne) {
  // A bit that no case here names, used to stand for a flag this code does not know.
  constexpr unsigned kUnknownBit = 1u << 12;
  const struct {
    unsigned flags;
    std::vector<P> problems;
  } cases[] = {
      {G_TLS_CERTIFICATE_UNKNOWN_CA, {P::kUnknownAuthority}},
      {G_TLS_CERTIFICATE_BAD_IDENTITY, {P::kWrongHost}},
      {G_TLS_CERTIFICATE_EXPIRED, {P::kExpired}},
      {G_TLS_CERTIFICATE_NOT_ACTIVATED, {P::kNotYetValid}},
      {G_TLS_CERTIFICATE_REVOKED, {P::kRevoked}},
      {G_TLS_CERTIFICATE_INSECURE, {P::kInsecure}},
      {G_TLS_CERTIFICATE_GENERIC_ERROR, {P::kGeneric}},
      // Several at once, in a fixed order whatever the bits.
      {G_TLS_CERTIFICATE_EXPIRED | G_TLS_CERTIFICATE_BAD_IDENTITY | G_TLS_CERTIFICATE_UNKNOWN_CA,
       {P::kUnknownAuthority, P::kWrongHost, P::kExpired}},
      // No reason, or one GLib added after this code: still a reason, once.
      {0, {P::kGeneric}},
      {kUnknownBit, {P::kGeneric}},
      {G_TLS_CERTIFICATE_REVOKED | kUnknownBit, {P::kRevoked, P::kGeneric}},
      {G_TLS_CERTIFICATE_GENERIC_ERROR | kUnknownBit, {P::kGeneric}},
  };
  for (const auto& c : cases) EXPECT_EQ(CertificateProblems(c.flags), c.problems) << "flags " << c.flags;
  // ProblemNames joins the names with ", " in the problems' fixed order.
  EXPECT_EQ(ProblemNames(CertificateProblems(G_TLS_CERTIFICATE_UNKNOWN_CA | G_TLS_CERTIFICATE_EXPIRED)),
            "unknown authority, expired");
}

// The dictionary source has every text of the refusal, distinct, in every language it has.
TEST(CertificateProblems, EveryTextOfTheRefusalIsInEveryLanguage) {
  // Each line holds a number, a tab and then one text per language. The number of languages is
  // taken from entry 1.
  std::map<int, std::vector<std::string>> entries;
  std::istringstream lines(ReadFile(std::string(ORBETA_SOURCE_DIR) + "/data/dictionary.tsv"));
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
    entries[std::stoi(fields.at(0))] = {fields.begin() + 1, fields.end()};
  }
  const std::size_t languages = entries.at(1).size();
  std::set<int> ids = {text::kPageNotShown, text::kCertificateNotTrusted, text::kCertificateRefused};
  for (P problem :
       {P::kUnknownAuthority, P::kWrongHost, P::kExpired, P::kNotYetValid, P::kRevoked, P::kInsecure, P::kGeneric})
    ids.insert(ProblemTextId(problem));
  // 3 refusal texts plus 7 problem texts must give 10 distinct numbers. A problem sharing a text
  // with another would make the set smaller.
  EXPECT_EQ(ids.size(), 10u) << "each problem has a text of its own";
  for (int id : ids) {
    ASSERT_TRUE(entries.contains(id)) << id;
    EXPECT_EQ(entries[id].size(), languages) << id;
    for (const std::string& text : entries[id]) EXPECT_FALSE(text.empty()) << id;
  }
}

// Records the status bar's text.
struct StatusContext : NavigationContext {
  void SetStatusText(const std::string& text, bool) override { status = text; }
  std::string status;
};

class RefuseCertificateTest : public ::testing::Test {
 protected:
  // English texts are added only for numbers the dictionary lacks, so texts already loaded are
  // kept.
  static void SetUpTestSuite() {
    for (auto [number, text] : {std::pair{text::kThePage, "The site"},
                                {text::kCertificateRefused, "is refused: its certificate is not trusted"},
                                {text::kPageNotShown, "This page is not shown"},
                                {text::kCertificateUnknownAuthority, "Unknown authority."},
                                {text::kCertificateExpired, "Expired."}})
      if (!Dictionary().IndexOfNumber(number)) Dictionary().AddEntry(number, {text});
  }
  // Shared state is reset before and after each test. The home page is the only link the refusal
  // page may hold.
  RefuseCertificateTest() {
    ResetSharedState();
    Settings.HomePage = "http://home.example/";
  }
  void TearDown() override { ResetSharedState(); }

  std::string Log() const { return dir_.File("Orbeta.log"); }

  TempDir dir_;
  // Members are built in order, so the temporary directory exists before ORBETA_HOME points to it.
  // They are destroyed in reverse, so the variable is restored before the directory is removed.
  // The visit log Orbeta.log is written there.
  ScopedEnv home_{"ORBETA_HOME", dir_.path()};
  StatusContext context_;
};

// The status bar, the log, the visit log and the page all tell the refusal; the page shows the
// address as text and leads nowhere but home.
TEST_F(RefuseCertificateTest, TheRefusalIsShownLoggedAndKeptInTheVisitLog) {
  const test::LogCapture log(G_LOG_LEVEL_MESSAGE);
  // The port, <, &, and quotes test that the address is shortened for the status bar and escaped
  // in the page.
  const std::string address = "https://intranet.example:8443/a?b=<i>&c=\"d\"";
  const std::string page =
      RefuseUntrustedCertificate(context_, address, G_TLS_CERTIFICATE_EXPIRED | G_TLS_CERTIFICATE_UNKNOWN_CA);

  EXPECT_EQ(context_.navigationState, nsRefused);
  // The status bar shows only host and port, without the path or query.
  EXPECT_EQ(context_.status, "The site intranet.example:8443 is refused: its certificate is not trusted");
  EXPECT_EQ(log.lines, std::vector<std::string>{"refused " + address +
                                                ": its certificate is not trusted (unknown authority, expired)"});
  const std::string visits = ReadFile(Log());
  EXPECT_TRUE(visits.ends_with(" certificate refused: " + address + " (unknown authority, expired)\r\n")) << visits;

  EXPECT_NE(page.find("<title>This page is not shown</title>"), std::string::npos) << page;
  EXPECT_NE(page.find("https://intranet.example:8443/a?b=&lt;i&gt;&amp;c=&quot;d&quot;"), std::string::npos) << page;
  // The problem texts appear in the page in the problems' fixed order.
  EXPECT_LT(page.find("Unknown authority."), page.find("Expired.")) << page;
  EXPECT_EQ(page.find("<i>"), std::string::npos) << page;
  EXPECT_EQ(page.find("intranet.example:8443\""), std::string::npos) << "no link to the refused page";
  EXPECT_NE(page.find("href=\"http://home.example/\""), std::string::npos) << page;
}

// The visit log may be out of reach: the visitor still gets the refusal, and the log says what
// was lost.
TEST_F(RefuseCertificateTest, AVisitLogThatCannotBeWrittenLeavesTheRefusalStanding) {
  // A directory at the log's path makes writing the visit log fail.
  std::filesystem::create_directory(Log());  // a folder where the log should be
  const test::LogCapture warnings(G_LOG_LEVEL_WARNING);
  const std::string page = RefuseUntrustedCertificate(context_, "https://a.example/", G_TLS_CERTIFICATE_UNKNOWN_CA);
  EXPECT_NE(page.find("This page is not shown"), std::string::npos);
  EXPECT_EQ(context_.navigationState, nsRefused);
  // Exactly one warning is logged, and it names the address whose visit was not logged.
  ASSERT_EQ(warnings.lines.size(), 1u);
  EXPECT_NE(warnings.lines[0].find("https://a.example/"), std::string::npos) << warnings.lines[0];
}

}  // namespace
}  // namespace orbeta
