// Which watched files changed, by their content, and when the running kiosk may take changes.
#include "app/live_changes.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_support.h"

namespace orbeta {
namespace {

using namespace std::chrono_literals;
using test::TempDir;
using test::WriteFile;

std::vector<WatchedFile> ChangedFiles(const ChangeWatch& watch) {
  std::vector<WatchedFile> files;
  for (const FileChange& change : watch.Changes()) files.push_back(change.file);
  return files;
}

TEST(ChangeWatch, ContentDecidesWhatChanged) {
  TempDir dir;
  const std::string settings = dir.File("Orbeta.ini"), sites = dir.File("sites.edn");
  WriteFile(settings, "[URLS]\r\nBlank=http://a/\r\n");
  WriteFile(sites, "9,1\r\n");
  ChangeWatch watch;
  watch.Watch(WatchedFile::Settings, settings);
  watch.Watch(WatchedFile::SiteList, sites);
  EXPECT_TRUE(watch.Changes().empty());

  // The same bytes written anew (another file put in its place) and a mere touch: no change.
  WriteFile(dir.File("new"), "[URLS]\r\nBlank=http://a/\r\n");
  std::filesystem::rename(dir.File("new"), settings);
  std::filesystem::last_write_time(sites, std::filesystem::file_time_type::clock::now() + 5s);
  EXPECT_TRUE(watch.Changes().empty());

  // Other bytes of the same length.
  WriteFile(settings, "[URLS]\r\nBlank=http://b/\r\n");
  const std::vector<FileChange> changes = watch.Changes();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].file, WatchedFile::Settings);
  watch.Seen(changes[0]);
  EXPECT_TRUE(watch.Changes().empty()) << "content once seen is not offered again";

  // A file that goes is a change (which the kiosk refuses); so is its coming back.
  std::filesystem::remove(sites);
  const std::vector<FileChange> gone = watch.Changes();
  ASSERT_EQ(gone.size(), 1u);
  EXPECT_EQ(gone[0].stamp.state, FileStamp::State::Missing);
  watch.Seen(gone[0]);
  EXPECT_TRUE(watch.Changes().empty());
  WriteFile(sites, "9,1\r\n");
  EXPECT_EQ(ChangedFiles(watch), std::vector<WatchedFile>{WatchedFile::SiteList});

  // Watching a role again follows another file, as it is now.
  watch.Watch(WatchedFile::SiteList, dir.File("other.edn"));
  EXPECT_TRUE(watch.Changes().empty());
  EXPECT_EQ(watch.Path(WatchedFile::SiteList), dir.File("other.edn"));
}

TEST(ChangeWatch, ChangesAreTakenOnlyWhenNoVisitorIsThere) {
  const ChangeTiming timing;  // 30 s quiet
  struct Case {
    const char* name;
    ChangeMoment moment;
    KioskMoment kiosk;
    bool takes;
  };
  const Case cases[] = {
      {"return home", ChangeMoment::ReturnedHome, {false, false, false, 0ms}, true},
      {"return home while unlocked", ChangeMoment::ReturnedHome, {true, false, false, 60s}, false},
      {"return home under a dialog", ChangeMoment::ReturnedHome, {false, true, true, 60s}, false},
      {"home page, quiet", ChangeMoment::Check, {false, false, true, 30s}, true},
      {"home page, input a moment ago", ChangeMoment::Check, {false, false, true, 29s}, false},
      {"another page, quiet", ChangeMoment::Check, {false, false, false, 600s}, false},
      {"home page, unlocked", ChangeMoment::Check, {true, false, true, 600s}, false},
      {"home page, a dialog open", ChangeMoment::Check, {false, true, true, 600s}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(MayTakeChanges(c.moment, c.kiosk, timing), c.takes) << c.name;
}

TEST(ChangeWatch, TheEnvironmentShortensTheTiming) {
  {
    const test::ScopedEnv env("ORBETA_CHANGE_CHECK_MS", "200");
    const ChangeTiming timing = ChangeTimingFromEnvironment();
    EXPECT_EQ(timing.check, 200ms);
    EXPECT_EQ(timing.quiet, 400ms);
  }
  for (const char* ignored : {"", "0", "-5", "soon"}) {
    const test::ScopedEnv env("ORBETA_CHANGE_CHECK_MS", ignored);
    EXPECT_EQ(ChangeTimingFromEnvironment().quiet, 30s) << ignored;
  }
}

}  // namespace
}  // namespace orbeta
