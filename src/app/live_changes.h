// Changes to the kiosk's files while it runs: which of its files (settings, site list, keyword
// list) have new content, and when the running kiosk may take them in.
//
// A file counts as changed when its content differs from the content last seen: what the kiosk
// read, or what it refused. A file rewritten with the same bytes, or only touched, is no
// change; a file that disappears or cannot be read is one (which the kiosk then refuses).
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace orbeta {

struct FileStamp {
  enum class State { Missing, Unreadable, Read };
  State state = State::Missing;
  std::uint64_t size = 0;
  std::uint64_t hash = 0;  // 64-bit FNV-1a of the bytes

  bool operator==(const FileStamp&) const = default;
};

FileStamp StampFile(const std::string& path);

enum class WatchedFile { Settings, SiteList, KeywordList };

struct FileChange {
  WatchedFile file;
  FileStamp stamp;  // as it was when the change was found
};

class ChangeWatch {
 public:
  // Watches `path` in the role `file`, its present content taken as seen. Watching a role
  // again replaces its path.
  void Watch(WatchedFile file, const std::string& path);
  const std::string& Path(WatchedFile file) const;

  // The watched files whose content differs from the content last seen.
  std::vector<FileChange> Changes() const;
  // The change was taken in or refused: that content is not offered again.
  void Seen(const FileChange& change);

 private:
  struct Entry {
    std::string path;
    FileStamp seen;
  };
  std::map<WatchedFile, Entry> entries_;
};

// When changed files may be taken in. Never in a visitor's session: at the kiosk's return
// home after inactivity (the visitor has gone), or on a check while the kiosk has stayed on the
// page that return opened, untouched for the quiet time below. Never while the administrator has
// it unlocked or a dialog is open.
enum class ChangeMoment { ReturnedHome, Check };

struct KioskMoment {
  bool unlocked = false;
  bool dialogOpen = false;
  bool showsHomePage = false;               // the main browser shows the home page, no pop-up is open
  std::chrono::milliseconds sinceInput{0};  // since the last key, click, scroll or pointer move
};

// How often a kiosk looks for changes, and how long its home page must stay untouched before
// they are taken in: 15 and 30 seconds, so that a change shows within a minute on a kiosk
// nobody uses. $ORBETA_CHANGE_CHECK_MS sets the check to that many milliseconds and the quiet
// time to twice as long (for tests).
struct ChangeTiming {
  std::chrono::milliseconds check{15000};
  std::chrono::milliseconds quiet{30000};
};
ChangeTiming ChangeTimingFromEnvironment();

bool MayTakeChanges(ChangeMoment moment, const KioskMoment& kiosk, const ChangeTiming& timing = {});

}  // namespace orbeta
