// Changed files taken into the running kiosk all or nothing: a good change reaches the record,
// the lists and the window; a bad file anywhere changes nothing and says why.
#include "admin/live_reload.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/admin_password.h"
#include "app/settings.h"
#include "app/window_messages.h"
#include "lists/lists_fixture.h"
#include "platform/ini_file.h"
#include "support/fake_settings_apply_host.h"
#include "support/log_capture.h"

namespace orbeta {
namespace {

using test::WriteFile;

// Fixture: a settings file naming a one-site list, plus a keyword list, all loaded into the
// globals before each test, so a reload has a known state to compare with.
class LiveReloadTest : public test::ListsTest {
 protected:
  void SetUp() override {
    ListsTest::SetUp();
    SettingsFile = dir.File("Orbeta.ini");
    WriteFile(SettingsFile, "[Security]\r\nSecurity OFF=0\r\n[System]\r\nSiteFileName=" + dir.File("sites.edn") +
                                "\r\n[URLS]\r\nBlank=http://home.example/\r\n");
    WriteFile(dir.File("sites.edn"), Sites("Library"));
    WriteFile(dir.File("sites.key"), "8,2\r\n3,1,Culture\r\n4,1,CUL\r\n6,1,0\r\n");
    ReadSettings(SettingsFile);
    LoadKeywordList();
    LoadSiteList();
    ASSERT_EQ(SiteNames(), "Library");
  }

  // One site record named `name`; changing only the name lets a test tell whether the new list was
  // taken.
  static std::string Sites(const std::string& name) {
    return "9,2\r\n1,1," + name + "\r\n2,1,>\r\n4,1,library.example\r\n7,1,CUL\r\n";
  }
  static std::string SiteNames() {
    std::string names;
    // Starts at row 1, skipping row 0; the names are joined without a separator, so one site gives
    // just its name.
    for (int row = 1; row < SiteList.RowCount(); ++row) names += std::string(SiteList.Cell(SiteRecord::Name, row));
    return names;
  }

  // Points the registry variable into the test directory for the fixture's lifetime.
  test::ScopedEnv registry_{"ORBETA_REGISTRY", dir.File("registry")};
  // Records what the reload asks of the window: applied settings, locks and posted messages.
  test::FakeSettingsApplyHost host_;
};

TEST_F(LiveReloadTest, AGoodChangeReachesTheRecordTheListsAndTheWindow) {
  const test::LogCapture log(GLogLevelFlags(G_LOG_LEVEL_MESSAGE | G_LOG_LEVEL_WARNING));
  IniFile(SettingsFile).WriteString("URLS", "Blank", "http://new-home.example/");
  WriteFile(dir.File("sites.edn"), Sites("Museum"));

  const ReloadResult result = ReloadChangedFiles(true, host_);
  EXPECT_TRUE(result.applied) << result.refusal;
  EXPECT_TRUE(result.homePageChanged);
  EXPECT_EQ(Settings.HomePage, "http://new-home.example/");
  EXPECT_EQ(SiteNames(), "Museum");
  EXPECT_EQ(host_.applied, 1);
  EXPECT_EQ(host_.posted, std::vector<std::uint32_t>{WM_BUILDTABS});
  // Taking the changes does not unlock the administration.
  EXPECT_FALSE(IsUnlocked());
  // Exactly one message or warning is logged for the whole reload, carrying the ChangesApplied id.
  ASSERT_EQ(log.records.size(), 1u);
  EXPECT_EQ(log.records[0].Field("MESSAGE_ID"), MessageId(KioskEvent::ChangesApplied));
}

// Each fault comes with a good change of the home page, which must not be taken either.
TEST_F(LiveReloadTest, ABadFileAnywhereChangesNothing) {
  struct Case {
    const char* name;
    std::function<void()> fault;
    const char* reason;  // a part of the refusal
  };
  const std::string sites = dir.File("sites.edn");
  const Case cases[] = {
      {"settings: a hot key that is no number", [&] { IniFile(SettingsFile).WriteString("URLS", "hk1", "F5"); }, "hk1"},
      {"settings: an empty file", [&] { WriteFile(SettingsFile, ""); }, "holds no settings"},
      {"settings: gone", [&] { std::filesystem::remove(SettingsFile); }, "missing"},
      {"site list: a broken line", [&] { WriteFile(sites, Sites("Museum") + "1,x,Bad\r\n"); }, "sites.edn"},
      {"keyword list: a broken header", [&] { WriteFile(dir.File("sites.key"), "many,rows\r\n"); }, "sites.key"},
      {"settings name a site list that is not there",
       [&] { IniFile(SettingsFile).WriteString("System", "SiteFileName", dir.File("none.edn")); }, "none.edn"},
  };
  const std::string goodSettings = test::ReadFile(SettingsFile);
  const std::string goodKeywords = test::ReadFile(dir.File("sites.key"));
  // Each case restores the three good files, adds the good home-page change and only then the
  // fault, so the refusal must drop that change as well.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(SettingsFile, goodSettings);
    WriteFile(sites, Sites("Library"));
    WriteFile(dir.File("sites.key"), goodKeywords);
    IniFile(SettingsFile).WriteString("URLS", "Blank", "http://new-home.example/");
    c.fault();
    // Captured after the files are written, so only what the reload logs is counted.
    const test::LogCapture log(G_LOG_LEVEL_WARNING);
    test::FakeSettingsApplyHost host;

    const ReloadResult result = ReloadChangedFiles(true, host);
    EXPECT_FALSE(result.applied);
    EXPECT_NE(result.refusal.find(c.reason), std::string::npos) << result.refusal;
    // Every global keeps its state from SetUp: the old home page, the old site file and list, and
    // the keyword list with its 2 rows.
    EXPECT_EQ(Settings.HomePage, "http://home.example/");
    EXPECT_EQ(CurrentSiteFile, sites);
    EXPECT_EQ(SiteNames(), "Library");
    EXPECT_EQ(KeywordList.RowCount(), 2);
    EXPECT_FALSE(IsUnlocked());
    EXPECT_EQ(host.applied + host.locked + static_cast<int>(host.posted.size()), 0) << "the window is left alone";
    ASSERT_EQ(log.records.size(), 1u);
    EXPECT_EQ(log.records[0].Field("MESSAGE_ID"), MessageId(KioskEvent::ChangesRefused));
  }
}

}  // namespace
}  // namespace orbeta
