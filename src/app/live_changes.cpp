/*
 * Detects content changes in watched files by stamping each one with its state, byte count and
 * 64-bit FNV-1a hash. ChangeWatch keeps, for each role, a path and the stamp last seen. Changes
 * re-stamps every entry and reports the ones that differ, and Seen stores the found stamp so that
 * content is not offered again. MayTakeChanges decides separately when reported changes may be
 * applied.
 */
#include "app/live_changes.h"

#include <fstream>

#include "platform/integer_text.h"
#include "platform/paths.h"

namespace orbeta {
namespace {

// The standard 64-bit FNV-1a offset basis and prime.
constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

}  // namespace

FileStamp StampFile(const std::string& path) {
  FileStamp stamp;
  if (!FileExists(path)) return stamp;
  std::ifstream in(path, std::ios::binary);
  // The file exists, so from here any failure to read counts as Unreadable rather than Missing.
  stamp.state = FileStamp::State::Unreadable;
  if (!in) return stamp;
  std::uint64_t hash = kFnvOffset;
  std::uint64_t size = 0;
  char buffer[65536];
  // The last short read fails but leaves gcount above zero, so its bytes are still hashed; the
  // loop ends when a read yields nothing.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    const auto got = static_cast<std::size_t>(in.gcount());
    // FNV-1a: XOR the byte in, then multiply, wrapping modulo 2^64.
    for (std::size_t i = 0; i < got; ++i) hash = (hash ^ static_cast<unsigned char>(buffer[i])) * kFnvPrime;
    size += got;
  }
  // A folder opens but cannot be read.
  if (in.bad()) return stamp;
  stamp.state = FileStamp::State::Read;
  stamp.size = size;
  stamp.hash = hash;
  return stamp;
}

// Stamping here makes the present content count as seen, so only later edits are reported.
void ChangeWatch::Watch(WatchedFile file, const std::string& path) { entries_[file] = {path, StampFile(path)}; }

const std::string& ChangeWatch::Path(WatchedFile file) const {
  // An unwatched role gets a reference to this static empty string, which stays valid after the
  // call.
  static const std::string none;
  const auto it = entries_.find(file);
  return it == entries_.end() ? none : it->second.path;
}

std::vector<FileChange> ChangeWatch::Changes() const {
  std::vector<FileChange> changes;
  for (const auto& [file, entry] : entries_) {
    const FileStamp now = StampFile(entry.path);
    // Stamps compare state, size and hash, so a file missing both times is no change.
    if (now != entry.seen) changes.push_back({file, now});
  }
  return changes;
}

void ChangeWatch::Seen(const FileChange& change) {
  // An unwatched role is ignored. The stored stamp is the one found, so content written after
  // Changes is offered on the next call.
  if (const auto it = entries_.find(change.file); it != entries_.end()) it->second.seen = change.stamp;
}

ChangeTiming ChangeTimingFromEnvironment() {
  ChangeTiming timing;
  // A missing, unparsable or non-positive value keeps the defaults; 200 gives a 200 ms check and a
  // 400 ms quiet time.
  if (const auto ms = ParseInteger(Env("ORBETA_CHANGE_CHECK_MS")); ms && *ms > 0) {
    timing.check = std::chrono::milliseconds(*ms);
    timing.quiet = 2 * timing.check;
  }
  return timing;
}

bool MayTakeChanges(ChangeMoment moment, const KioskMoment& kiosk, const ChangeTiming& timing) {
  if (kiosk.unlocked || kiosk.dialogOpen) return false;
  // A return home allows changes at once, without waiting for the quiet time.
  if (moment == ChangeMoment::ReturnedHome) return true;
  return kiosk.showsHomePage && kiosk.sinceInput >= timing.quiet;
}

}  // namespace orbeta
