// The kiosk program and orbeta-admin, run as an administrator would run them.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/admin_password.h"
#include "support/test_support.h"

namespace orbeta {
namespace {

using test::RunProgram;
using test::ScopedEnv;
using test::TempDir;
using test::WriteFile;

// Each test gets a temporary folder as WINDIR, where the programs look for Orbeta.ini.
// ORBETA_REGISTRY names a file inside that folder, so password writes stay there and tests can
// check whether anything was written at all.
class ProgramsTest : public ::testing::Test {
 protected:
  TempDir dir_;
  ScopedEnv windir_{"WINDIR", dir_.path()};
  ScopedEnv registry_{"ORBETA_REGISTRY", dir_.File("registry")};
};

TEST_F(ProgramsTest, AdminSettingsPrintsEveryFieldAndTheLockState) {
  // The file holds a non-ASCII byte in the application name, a link button, and one launch entry
  // given as name,path.
  WriteFile(dir_.File("Orbeta.ini"),
            "[Navigator Params]\nToolbar=1\n[System]\nApplication Name=Biblioth\xE8que\n"
            "[URLS]\nButton02 Name=News\n[Kiosk mode]\nProgramsToLaunched=Calc,calc\n");
  const auto result = RunProgram("orbeta-admin", {"settings"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // Fields print under their own names rather than the ini keys, and the accented byte prints as
  // UTF-8. Unset link buttons and launch slots are listed empty up to the last slot, and
  // AvailableExt shows its default although the file never names it.
  for (const char* line : {"HideToolbar=1\n", "ApplicationName=Biblioth\u00e8que\n", "LinkButtons[2].Name=News\n",
                           "LinkButtons[5].URL=\n", "LaunchList[1].Path=calc\n", "LaunchList[10].Name=\n",
                           "AvailableExt=.pdf;.doc;.xls;.ppt;.pps;.exe\n", "AdminMode=0\nSecurityOff=0\n"})
    EXPECT_NE(result.out.find(line), std::string::npos) << line;
  // The first fields come in a fixed order, so the output can be compared against a known listing.
  EXPECT_TRUE(result.out.starts_with("HideToolbar=1\nHideStatusBar=0\n"));
}

// A checking tool reads only: neither the log-on values that the settings imply (automatic
// log-on, the kiosk as the shell) nor the default password reach the registry.
TEST_F(ProgramsTest, AdminSettingsWritesNothing) {
  WriteFile(dir_.File("Orbeta.ini"), "[Kiosk mode]\nAutomatic Login=1\nAppAsFront=1\n");
  const auto result = RunProgram("orbeta-admin", {"settings"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("AdminMode=0\nSecurityOff=0\n"), std::string::npos);
  // The registry file must not even be created by a settings run.
  EXPECT_FALSE(std::filesystem::exists(dir_.File("registry")));
}

TEST_F(ProgramsTest, AdminSettingsReportsErrors) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    const char* message;
  };
  // hk1 must be an integer, so "F3" is refused.
  WriteFile(dir_.File("bad.ini"), "[URLS]\nhk1=F3\n");
  // File problems exit 1; a missing or unknown command exits 2 with the usage text.
  const Case cases[] = {
      {{"settings", dir_.File("absent.ini")}, 1, "settings file not found: "},
      {{"settings", dir_.File("bad.ini")}, 1, "'F3' is not a valid integer value"},
      {{"frobnicate"}, 2, "usage: orbeta-admin"},
      {{}, 2, "usage: orbeta-admin"},
  };
  for (const Case& c : cases) {
    const auto result = RunProgram("orbeta-admin", c.args);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
}

// The new password is the first line of standard input; one the password dialog could not take,
// or the well-known default, changes nothing.
TEST_F(ProgramsTest, AdminPasswordSetStoresTheFirstLineOfItsInput) {
  // Only the first line is taken and its CR dropped. It is read back with the accented letter as a
  // single byte.
  const auto set = RunProgram("orbeta-admin", {"password", "set"}, "Biblioth\u00e8que 7\r\nignored\n");
  EXPECT_EQ(set.exitCode, 0) << set.err;
  // Clearing first proves that LoadAdminPassword really reads the stored value back from the
  // registry file.
  AdminPassword.clear();
  LoadAdminPassword();
  EXPECT_EQ(AdminPassword, "Biblioth\xE8que 7");

  // Empty input, an empty line and the other refused passwords exit 1, including text whose
  // characters have no single-byte form. A missing or unknown password command exits 2.
  const struct {
    std::vector<std::string> args;
    std::string input;
    int exitCode;
  } refused[] = {
      {{"password", "set"}, "", 1},
      {{"password", "set"}, "\n", 1},
      {{"password", "set"}, "tulmar\n", 1},
      {{"password", "set"}, "\u4e2d\u6587\n", 1},
      {{"password"}, "x\n", 2},
      {{"password", "show"}, "x\n", 2},
  };
  for (const auto& c : refused) {
    const auto result = RunProgram("orbeta-admin", c.args, c.input);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.input << result.err;
    EXPECT_FALSE(result.err.empty());
    AdminPassword.clear();
    LoadAdminPassword();
    // After each refusal the password set at the start must still load unchanged.
    EXPECT_EQ(AdminPassword, "Biblioth\xE8que 7") << c.input;
  }
}

TEST_F(ProgramsTest, AdminSettingsGetAndSetByName) {
  const std::string original = "[Navigator Params]\r\nToolbar=1\r\n";
  WriteFile(dir_.File("Orbeta.ini"), original);
  // A boolean key refuses "on" with exit 2 and leaves the file as it was, CRLF endings included.
  const auto refused = RunProgram("orbeta-admin", {"settings", "set", "Navigator Params", "Toolbar", "on"});
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.err.find("takes 1 (on) or 0 (off)"), std::string::npos) << refused.err;
  EXPECT_EQ(test::ReadFile(dir_.File("Orbeta.ini")), original);

  const auto set = RunProgram("orbeta-admin", {"settings", "set", "URLS", "Blank", "https://library.example/"});
  EXPECT_EQ(set.exitCode, 0) << set.err;
  EXPECT_EQ(set.out, "set [URLS] Blank=https://library.example/\n");
  // get finds the section and key whatever their case.
  EXPECT_EQ(RunProgram("orbeta-admin", {"settings", "get", "urls", "blank"}).out, "https://library.example/\n");
  const auto section = RunProgram("orbeta-admin", {"settings", "get", "Navigator Params"}).out;
  // Keys the file does not set are listed commented out with ";" and their value, after the keys
  // the file does set.
  EXPECT_TRUE(section.starts_with("[Navigator Params]\nToolbar=1\n;Status Bar=0\n")) << section;

  // As root for a kiosk user: read and written with that user's rights, never root's.
  if (::geteuid() != 0) GTEST_SKIP() << "acting for another user needs root";
  ::chmod(dir_.path().c_str(), 0755);
  const auto asNobody = RunProgram("orbeta-admin", {"settings", "set", "URLS", "Blank", "", "--user", "nobody",
                                                    "--settings", dir_.File("Orbeta.ini")});
  // Writing as nobody must fail with exit 1, and the earlier URL must still be in the file.
  EXPECT_EQ(asNobody.exitCode, 1) << "root's file written for nobody";
  EXPECT_NE(test::ReadFile(dir_.File("Orbeta.ini")).find("https://library.example/"), std::string::npos);
}

TEST_F(ProgramsTest, KioskWithoutSettingsFileNamesItAndFails) {
  const auto result = RunProgram("orbeta", {});
  EXPECT_NE(result.exitCode, 0);
  // The message is exact: the program's name, the reason and the full path, on standard error.
  EXPECT_EQ(result.err, "orbeta: settings file not found: " + dir_.File("Orbeta.ini") + "\n");
}

// The examples shipped for owners run as they are: no placeholder, nothing the checker warns
// about once the password is the owner's, and a site list that admits its sites, their
// sub-sites and nothing else.
TEST_F(ProgramsTest, TheShippedExamplesRunAsTheyAre) {
  // ORBETA_SOURCE_DIR must be defined by the build, since the examples are read from the source
  // tree.
  const std::string examples = std::string(ORBETA_SOURCE_DIR) + "/data/examples/";
  for (const char* file : {"Orbeta.ini", "Orbeta.edn", "Orbeta.key"})
    EXPECT_EQ(test::ReadFile(examples + file).find('@'), std::string::npos) << file;
  // The password is set first so the check's result rests on the example files alone.
  ASSERT_EQ(RunProgram("orbeta-admin", {"password", "set"}, "our own\n").exitCode, 0);
  const std::vector<std::string> files = {"--settings", examples + "Orbeta.ini", "--sites", examples + "Orbeta.edn"};
  std::vector<std::string> check = {"check"};
  check.insert(check.end(), files.begin(), files.end());
  const auto checked = RunProgram("orbeta-admin", check);
  EXPECT_EQ(checked.exitCode, 0) << checked.out << checked.err;

  std::vector<std::string> explain = {"explain"};
  explain.insert(explain.end(), files.begin(), files.end());
  const std::vector<std::pair<std::string, std::string>> decisions = {
      {"https://www.wikipedia.org/", "ndAllow"},
      {"https://de.wikipedia.org/wiki/Kiosk", "ndAllow"},
      {"https://www.gutenberg.org/ebooks/1342", "ndAllow"},
      {"https://www.openstreetmap.org/", "ndAllow"},
      {"https://wikipedia.org.example.net/", "ndRefuseSite"},
      {"https://www.example.com/", "ndRefuseSite"}};
  // All addresses go to a single explain run. Each must come back on a line as the address, a tab
  // and its decision, followed by another tab.
  for (const auto& [url, decision] : decisions) explain.push_back(url);
  const auto explained = RunProgram("orbeta-admin", explain);
  ASSERT_EQ(explained.exitCode, 0) << explained.err;
  for (const auto& [url, decision] : decisions)
    EXPECT_NE(explained.out.find(url + "\t" + decision + "\t"), std::string::npos) << url << "\n" << explained.out;
}

// The programs answer --help and --version on standard output without a display or settings.
TEST_F(ProgramsTest, ProgramsAnswerHelpAndVersionWithoutADisplay) {
  // nullopt unsets the variable for the test's scope.
  ScopedEnv noDisplay("DISPLAY", std::nullopt), noWayland("WAYLAND_DISPLAY", std::nullopt);
  for (const char* program : {"orbeta", "orbeta-session"}) {
    SCOPED_TRACE(program);
    const auto version = RunProgram(program, {"--version"});
    EXPECT_EQ(version.exitCode, 0) << version.err;
    // The version is the program's name, a space and the ORBETA_VERSION literal, joined at compile
    // time.
    EXPECT_EQ(version.out, std::string(program) + " " ORBETA_VERSION "\n");
    const auto help = RunProgram(program, {"--help"});
    EXPECT_EQ(help.exitCode, 0) << help.err;
    EXPECT_TRUE(help.out.starts_with("usage: " + std::string(program))) << help.out;
  }
}

}  // namespace
}  // namespace orbeta
