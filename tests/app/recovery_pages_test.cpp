#include "app/recovery_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/dictionary.h"
#include "language/text_ids.h"

namespace orbeta {
namespace {

// Addresses come from pages and visitors: nothing in them may become markup of the kiosk's page.
TEST(RecoveryPages, TheAddressAndTheHomeLinkCannotBreakOutOfTheirPlace) {
  const std::string address = "http://a.example/?q=<script>alert(1)</script>&x=\"y\"'";
  const std::string page = UnreachablePageHtml(address, "http://home.example/?a=1&b=\"2\"");
  EXPECT_EQ(page.find("<script>"), std::string::npos);
  EXPECT_NE(page.find("http://a.example/?q=&lt;script&gt;alert(1)&lt;/script&gt;&amp;x=&quot;y&quot;&#39;"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("href=\"http://home.example/?a=1&amp;b=&quot;2&quot;\""), std::string::npos) << page;
  EXPECT_EQ(UnreachablePageHtml(address, "").find("href="), std::string::npos) << "no home, no link";
  EXPECT_NE(UnreachablePageHtml("http://caf\xe9.example/", "").find("http://caf\xc3\xa9.example/"), std::string::npos)
      << "Windows-1252 addresses become UTF-8";
}

// The refusal of a page for its certificate names the page and its reasons, and offers no way
// on to it: no script, no form, no link but home.
TEST(RecoveryPages, TheCertificateRefusalListsItsReasonsAndLeadsOnlyHome) {
  for (auto [number, text] : {std::pair{text::kCertificateExpired, "It has <expired>."},
                              {text::kCertificateWrongHost, "It was issued for another site."}})
    if (!Dictionary().IndexOfNumber(number)) Dictionary().AddEntry(number, {text});
  const std::string address = "https://a.example/?q=<script>&x=\"y\"";
  const std::vector<int> reasons = {text::kCertificateWrongHost, text::kCertificateExpired};
  const std::string page = CertificateRefusedPageHtml(address, reasons, "http://home.example/");
  EXPECT_NE(page.find("https://a.example/?q=&lt;script&gt;&amp;x=&quot;y&quot;"), std::string::npos) << page;
  EXPECT_NE(page.find("<li>It was issued for another site.</li><li>It has &lt;expired&gt;.</li>"), std::string::npos)
      << page;
  for (const char* way : {"<script", "<form", "<input", "<button"}) EXPECT_EQ(page.find(way), std::string::npos) << way;
  EXPECT_EQ(page.find("href="), page.rfind("href=")) << "one link";
  EXPECT_NE(page.find("href=\"http://home.example/\""), std::string::npos) << page;
  EXPECT_EQ(CertificateRefusedPageHtml(address, reasons, "").find("href="), std::string::npos) << "no home, no link";
}

}  // namespace
}  // namespace orbeta
