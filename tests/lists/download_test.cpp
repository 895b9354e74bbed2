/*
 * Tests DownloadToFile against a local HTTP test server and closed ports. The fixture installs a
 * progress callback that records every (arrived, announced) pair, and TearDown removes it and
 * restores the global DownloadInfos. Tests that change the global Settings copy them first and put
 * them back at the end. The cases cover replacing the target, progress, each kind of failure
 * deleting the target, a target that cannot be deleted, basic authentication from Settings, and
 * which proxy is chosen.
 */
#include "lists/download.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <utility>

#include "app/settings.h"
#include "language/dictionary.h"
#include "support/http_test_server.h"
#include "support/test_support.h"

namespace orbeta {
namespace {

using test::HttpAnswer;
using test::HttpTestServer;
using test::RefusingPort;
using test::TempDir;
using Progress = std::vector<std::pair<std::uint64_t, std::uint64_t>>;

// Each test gets its own server, temporary folder and progress list. The global download state is
// copied in and restored out, so proxy changes never reach the next test.
class Download : public ::testing::Test {
 protected:
  void SetUp() override {
    // The callback only appends, so progress.back() is the last report the download made.
    SetDownloadProgress(
        [this](std::uint64_t arrived, std::uint64_t announced) { progress.emplace_back(arrived, announced); });
  }
  void TearDown() override {
    // The callback captures this, so it has to be removed before the fixture is destroyed.
    // Otherwise a later download would write into a dead object.
    SetDownloadProgress(nullptr);
    DownloadInfos = savedInfos;
  }

  // This is set during construction, before SetUp and the test body run, so it holds the values
  // that were in force before the test changed anything.
  const TDownloadInfos savedInfos = DownloadInfos;
  HttpTestServer server;
  TempDir dir;
  // The target is the only file the folder is meant to hold, which lets the failure test check the
  // whole folder for leftovers.
  std::string target = dir.File("tmp.edn");
  Progress progress;
};

TEST_F(Download, ReplacesTheTargetAndReportsProgress) {
  server.Serve("/orbeta/orbeta.edn", HttpAnswer::Pieces({"row 1\r\n", "row 2\r\n"}, 50));
  test::WriteFile(target, "stale list");
  EXPECT_TRUE(DownloadToFile(target, server.Url("/orbeta/orbeta.edn"), 5000));
  EXPECT_EQ(test::ReadFile(target), "row 1\r\nrow 2\r\n");
  ASSERT_FALSE(progress.empty());
  // Each piece is 7 bytes, so 7 + 7 = 14 arrived. Announced is also 14, which shows that this
  // answer announced its length.
  EXPECT_EQ(progress.back(), std::make_pair(std::uint64_t{14}, std::uint64_t{14}));
}

TEST_F(Download, WithoutAnnouncedLength) {
  // This answer announces no length, so every report carries 0 as announced, while arrived still
  // reaches 5 for "abc" plus "de".
  server.Serve("/list", HttpAnswer::Pieces({"abc", "de"}, 0, false));
  EXPECT_TRUE(DownloadToFile(target, server.Url("/list"), 5000));
  EXPECT_EQ(test::ReadFile(target), "abcde");
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), std::make_pair(std::uint64_t{5}, std::uint64_t{0}));
}

// A failed download deletes the old file all the same and leaves nothing in its place.
TEST_F(Download, FailuresLeaveNoTarget) {
  // Each answer fails in a different way: a 404, a 500, a reply held back longer than the 300
  // passed to DownloadToFile, and a body that stops between its pieces.
  server.Serve("/missing", HttpAnswer::Body("<html>Not found</html>", 404));
  server.Serve("/error", HttpAnswer::Body("<html>Server error</html>", 500));
  server.Serve("/slow", HttpAnswer::Body("too late").Delay(3000));
  server.Serve("/stalls", HttpAnswer::Pieces({"row 1\r\n", "row 2\r\n"}, 3000));
  // Connections to this port are refused, which adds a failure before any HTTP exchange.
  RefusingPort down;
  for (const std::string& address :
       {server.Url("/missing"), server.Url("/error"), server.Url("/slow"), server.Url("/stalls"), down.Url("/list")}) {
    SCOPED_TRACE(address);
    // The stale file is written again each round because the previous round was expected to delete
    // it.
    test::WriteFile(target, "stale list");
    EXPECT_FALSE(DownloadToFile(target, address, 300));
    // An empty folder shows that neither the old list nor a partial new one was left.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  }
}

// A target that cannot be deleted keeps its place and no request is sent.
TEST_F(Download, UndeletableTargetStopsTheDownload) {
  server.Serve("/list", HttpAnswer::Body("rows"));
  // A directory with a file in it stands at the target path, so deleting the target fails. The
  // check on Requests shows the download stops before contacting the server.
  std::filesystem::create_directory(target);
  test::WriteFile(target + "/inside", "kept");
  EXPECT_FALSE(DownloadToFile(target, server.Url("/list"), 5000));
  EXPECT_EQ(test::ReadFile(target + "/inside"), "kept");
  EXPECT_TRUE(server.Requests().empty());
}

// The lists' server may ask who is downloading: the settings' user and password answer it.
TEST_F(Download, GivesTheSettingsUserAndPasswordToAServerThatAsks) {
  HttpAnswer list = HttpAnswer::Body("rows");
  // The password holds a byte outside ASCII. The settings later give the same bytes, and only then
  // does the download succeed.
  list.basicAuth = "library:s\xE9same";
  server.Serve("/list", list);
  // Only EXPECT checks follow, so the restore at the end always runs.
  const TSettings saved = Settings;
  // With Settings as they stand, the server's request for credentials must end the download with
  // failure rather than a file.
  EXPECT_FALSE(DownloadToFile(target, server.Url("/list"), 5000)) << "no user, yet the list came";
  Settings.DownloadUserName = "library";
  Settings.DownloadPassword = "wrong";
  EXPECT_FALSE(DownloadToFile(target, server.Url("/list"), 5000));
  Settings.DownloadPassword = "s\xE9same";
  EXPECT_TRUE(DownloadToFile(target, server.Url("/list"), 5000));
  EXPECT_EQ(test::ReadFile(target), "rows");
  Settings = saved;
}

TEST_F(Download, ThroughTheProxyOfTheDownloadSettings) {
  server.Serve("/orbeta/orbeta.key", HttpAnswer::Body("keywords"));
  RefusingPort origin;
  // The origin refuses connections, so success can only come through the proxy, which is the test
  // server answering for the same path.
  DownloadInfos.UseProxy = true;
  DownloadInfos.ProxyHost = "127.0.0.1";
  DownloadInfos.ProxyPort = server.Port();
  EXPECT_TRUE(DownloadToFile(target, origin.Url("/orbeta/orbeta.key"), 5000));
  EXPECT_EQ(test::ReadFile(target), "keywords");

  // The settings' own proxy, when on, goes before the system's.
  const TSettings saved = Settings;
  RefusingPort systemProxy;
  // Now the DownloadInfos proxy refuses too, so success proves that the Settings proxy was used
  // instead.
  DownloadInfos.ProxyPort = systemProxy.Port();
  Settings.UseProxy = true;
  Settings.ProxyName = "127.0.0.1";
  Settings.ProxyPort = std::to_string(server.Port());
  EXPECT_TRUE(DownloadToFile(target, origin.Url("/orbeta/orbeta.key"), 5000));
  Settings = saved;
}

// The dictionary entry with number 95 is temporarily set to a known prefix so the expected texts
// can be built from it. Halves round to even: 1/8 = 12.5 gives 12, 3/8 = 37.5 gives 38, 1/200 =
// 0.5 gives 0 and 3/200 = 1.5 gives 2. An announced 0 gives the prefix alone. The last case has
// arrived times 100 beyond 64 bits, yet 50 % is expected.
TEST(DownloadProgressText, RoundsHalvesToEven) {
  TDictionary& dictionary = Dictionary();
  // A nonzero index is taken to mean that entry 95 already exists.
  const bool present = dictionary.IndexOfNumber(95) != 0;
  const std::string old = present ? dictionary.GetText(95) : "";
  const std::string text = "Downloading lists: ";
  if (present)
    dictionary.SetText(95, text);
  else
    dictionary.AddEntry(95, std::vector<std::string>(std::max(1, dictionary.LanguageCount()), text));

  struct Case {
    std::uint64_t arrived, announced;
    std::string shown;
  } cases[] = {
      {50, 200, text + "25 %"},
      {0, 200, text + "0 %"},
      {200, 200, text + "100 %"},
      {1, 8, text + "12 %"},
      {3, 8, text + "38 %"},
      {1, 3, text + "33 %"},
      {2, 3, text + "67 %"},
      {1, 200, text + "0 %"},
      {3, 200, text + "2 %"},
      {5, 0, text},
      {1ull << 62, 1ull << 63, text + "50 %"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DownloadProgressText(c.arrived, c.announced), c.shown) << c.arrived << "/" << c.announced;

  // When the entry was absent it stays in the dictionary, now with an empty text.
  dictionary.SetText(95, old);
}

}  // namespace
}  // namespace orbeta
