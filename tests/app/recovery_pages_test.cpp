#include "app/recovery_pages.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace orbeta
