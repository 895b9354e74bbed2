// The log's records as the journal receives them, through a stand-in for its socket, and the
// line on standard error when no journal runs.
#include "platform/event_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <set>
#include <string>

#include "support/fake_journal.h"
#include "support/test_support.h"

namespace orbeta {
namespace {

using test::FakeJournal;
using test::ScopedEnv;
using test::TempDir;

// Standard error goes to a file for the scope.
class StandardErrorFile {
 public:
  explicit StandardErrorFile(const std::string& path) : path_(path) {
    std::fflush(stderr);
    saved_ = ::dup(2);
    std::FILE* file = std::fopen(path.c_str(), "w");
    ::dup2(::fileno(file), 2);
    std::fclose(file);
  }
  ~StandardErrorFile() { Restore(); }
  std::string Text() {
    Restore();
    return test::ReadFile(path_);
  }

 private:
  void Restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
    saved_ = -1;
  }
  std::string path_;
  int saved_ = -1;
};

TEST(EventLog, AnEventReachesTheJournalWithItsFields) {
  TempDir dir;
  FakeJournal journal(dir.File("journal.socket"));
  ASSERT_TRUE(journal.Bound());
  const ScopedEnv socket("ORBETA_JOURNAL_SOCKET", dir.File("journal.socket"));

  // A Windows-1252 text with a line break, which takes the binary field form.
  LogKioskEvent(KioskEvent::ChangesRefused, "the site list caf\xe9.edn cannot be read:\nline 3",
                {{"ORBETA_FILE", "/srv/caf\xc3\xa9.edn"}});
  LogEvent("a plain message");

  const auto& records = journal.Records();
  ASSERT_EQ(records.size(), 2u);
  const test::JournalRecord expected{
      {"MESSAGE", "the site list caf\u00e9.edn cannot be read:\nline 3"},
      {"PRIORITY", "4"},
      {"SYSLOG_IDENTIFIER", "orbeta"},
      {"MESSAGE_ID", std::string(MessageId(KioskEvent::ChangesRefused))},
      {"ORBETA_EVENT", "changes-refused"},
      {"ORBETA_FILE", "/srv/caf\u00e9.edn"},
  };
  EXPECT_EQ(records[0], expected);
  EXPECT_EQ(records[1],
            (test::JournalRecord{{"MESSAGE", "a plain message"}, {"PRIORITY", "5"}, {"SYSLOG_IDENTIFIER", "orbeta"}}));
}

TEST(EventLog, WithoutAJournalEachRecordIsALineOnStandardError) {
  TempDir dir;
  const ScopedEnv socket("ORBETA_JOURNAL_SOCKET", dir.File("no-journal.socket"));
  StandardErrorFile err(dir.File("err.txt"));
  LogKioskEvent(KioskEvent::Locked, "locked");
  LogWarning("a warning");
  EXPECT_EQ(err.Text(), "orbeta: locked\norbeta: warning: a warning\n");
}

// Every event has an id of its own, as the journal writes them: 128 bits in lower-case hex.
TEST(EventLog, EveryEventHasItsOwnMessageId) {
  std::set<std::string> ids, names;
  for (int i = 0; i <= static_cast<int>(KioskEvent::KioskRestarted); ++i) {
    const auto event = static_cast<KioskEvent>(i);
    const std::string id(MessageId(event));
    ASSERT_EQ(id.size(), 32u) << EventName(event);
    for (char c : id) EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(c)) && !std::isupper(c)) << id;
    ids.insert(id);
    names.insert(std::string(EventName(event)));
  }
  EXPECT_EQ(ids.size(), static_cast<std::size_t>(KioskEvent::KioskRestarted) + 1);
  EXPECT_EQ(names.size(), ids.size());
}

}  // namespace
}  // namespace orbeta
