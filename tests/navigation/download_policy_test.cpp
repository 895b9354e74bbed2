#include "navigation/download_policy.h"

#include <gtest/gtest.h>

#include "app/admin_password.h"
#include "app/settings.h"
#include "app/shared_state.h"
#include "support/test_support.h"

namespace orbeta {
namespace {

class DownloadPolicyTest : public ::testing::Test {
 protected:
  DownloadPolicyTest() {
    ResetSharedState();
    Settings.ForbiddenExt = {".exe", ".sh"};
    Settings.AvailableExt = {".pdf"};
  }
  ~DownloadPolicyTest() override { ResetSharedState(); }
};

TEST_F(DownloadPolicyTest, AnyAddressOrNameOfAForbiddenTypeRefusesTheDownload) {
  struct Case {
    const char* what;
    DownloadNames names;
    bool refused;
  };
  const Case cases[] = {
      {"plain allowed", {{"http://a.example/leaflet.pdf"}, {"leaflet.pdf"}}, false},
      {"server's name", {{"http://a.example/get"}, {"tool.exe"}}, true},
      {"name in capitals", {{"http://a.example/get"}, {"", "TOOL.EXE"}}, true},
      {"encoded address", {{"http://a.example/tool.%65xe"}, {"x.pdf"}}, true},
      {"address after a redirect", {{"http://a.example/get", "http://b.example/tidy.sh"}, {}}, true},
      {"no name at all", {{"http://a.example/get"}, {""}}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(RefusesDownload(c.names), c.refused) << c.what;

  Settings.AllowOnlyAvailable = true;
  EXPECT_TRUE(RefusesDownload({{"http://a.example/get"}, {"notes.txt"}}));
  EXPECT_FALSE(RefusesDownload({{"http://a.example/get"}, {"Leaflet.PDF", "download"}}));

  const DownloadNames tool{{"http://a.example/get"}, {"tool.exe"}};
  AdminMode = true;
  EXPECT_FALSE(RefusesDownload(tool));
  AdminMode = false;
  Settings.SecurityOff = true;
  EXPECT_FALSE(RefusesDownload(tool));
}

TEST(DownloadFileName, APlainNameNeverAPath) {
  const std::pair<const char*, const char*> cases[] = {
      {"report.txt", "report.txt"},
      {"../../.bashrc", ".bashrc"},
      {"a\\b\\tool.txt", "tool.txt"},
      {"/etc/", "download"},
      {"..", "download"},
      {"", "download"},
      {" \tnotes.txt \n", "notes.txt"},
      {"dir/ . ", "download"},
  };
  for (const auto& [offered, name] : cases) EXPECT_EQ(DownloadFileName(offered), name) << offered;
}

TEST(FreeDownloadPath, ATakenNameGetsANumberBeforeItsExtension) {
  test::TempDir dir;
  EXPECT_EQ(FreeDownloadPath(dir.path(), "a.pdf"), dir.File("a.pdf"));
  test::WriteFile(dir.File("a.pdf"), "1");
  test::WriteFile(dir.File("a (1).pdf"), "2");
  test::WriteFile(dir.File(".profile"), "3");
  EXPECT_EQ(FreeDownloadPath(dir.path(), "a.pdf"), dir.File("a (2).pdf"));
  EXPECT_EQ(FreeDownloadPath(dir.path(), ".profile"), dir.File(".profile (1)"));
}

}  // namespace
}  // namespace orbeta
