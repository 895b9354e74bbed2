/*
 * Builds log records and gives each one to the first sink that takes it: every added tap, else one
 * datagram to the journal's socket, else a line on standard error. The program's records come from
 * MakeRecord, and kiosk events add their table entry's fields. GLib's records are copied field by
 * field by WriteGLibRecord once RouteGLibLog installs it. All sending goes through Emit under one
 * mutex, which also guards the tap map.
 */
#include "platform/event_log.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/codepage.h"
#include "platform/paths.h"

namespace orbeta {
namespace {

constexpr char kIdentifier[] = "orbeta";
constexpr char kJournalSocket[] = "/run/systemd/journal/socket";

struct EventInfo {
  KioskEvent event;
  const char* name;
  const char* messageId;
  LogLevel level;
};

// Info looks entries up by their event, not by position; each of the ten events has one entry.
constexpr std::array<EventInfo, 10> kEvents{{
    {KioskEvent::Started, "started", "41b38627c3724c11813b35179129e097", LogLevel::Message},
    {KioskEvent::Locked, "locked", "4cb2e4edf8fa47f1b7fbe31c4270382f", LogLevel::Message},
    {KioskEvent::Unlocked, "unlocked", "74d5dc98d50d4c42bea0c1535b481fd8", LogLevel::Message},
    {KioskEvent::UnlockFailed, "unlock-failed", "5d5604db095a413c99c938244f25b177", LogLevel::Warning},
    {KioskEvent::PageProcessEnded, "page-process-ended", "cd4f6330f66b44feaddf6deb2204f8be", LogLevel::Warning},
    {KioskEvent::SessionRecovered, "session-recovered", "b4f8e17075b549dc92cb7abee1a8608c", LogLevel::Message},
    {KioskEvent::OutOfOrder, "out-of-order", "734a84f17f3d43e08d3a5586588bcd7a", LogLevel::Warning},
    {KioskEvent::ChangesApplied, "changes-applied", "5fbd6e8fc67e466ab528b12a4be174d1", LogLevel::Message},
    {KioskEvent::ChangesRefused, "changes-refused", "a0cbcc13ab244a429a1a01881ee3a2cf", LogLevel::Warning},
    {KioskEvent::KioskRestarted, "kiosk-restarted", "7691b114c2be4e409aecb3e1b0ad7fb9", LogLevel::Warning},
}};

const EventInfo& Info(KioskEvent event) {
  return *std::find_if(kEvents.begin(), kEvents.end(), [event](const EventInfo& info) { return info.event == event; });
}

// syslog priorities
const char* Priority(LogLevel level) { return level == LogLevel::Warning ? "4" : "5"; }

// Function-local statics exist whenever they are first used, whatever the order in which files are
// initialised.
std::mutex& SinkMutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<int, LogTap>& Taps() {
  static std::map<int, LogTap> taps;
  return taps;
}

// Eight bytes, lowest first: a length of 5 gives 05 followed by seven zero bytes.
void AppendLength(std::string& out, std::uint64_t length) {
  for (int i = 0; i < 8; ++i) out += static_cast<char>((length >> (8 * i)) & 0xff);
}

// One datagram to the journal's socket; false when no journal takes it.
bool SendToJournal(const std::string& datagram) {
  std::string path = Env("ORBETA_JOURNAL_SOCKET");
  if (path.empty()) path = kJournalSocket;
  sockaddr_un address{};
  // sun_path must keep its terminating zero, which the zeroed address provides; a longer path
  // cannot be reached and counts as no journal.
  if (path.size() >= sizeof(address.sun_path)) return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size());
  // A socket is opened and closed for each record; MSG_NOSIGNAL keeps a missing reader from
  // raising SIGPIPE.
  const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const ssize_t sent = ::sendto(fd, datagram.data(), datagram.size(), MSG_NOSIGNAL,
                                reinterpret_cast<const sockaddr*>(&address), sizeof(address));
  ::close(fd);
  // A short or failed send counts as not taken, so the record goes to standard error instead.
  return sent == static_cast<ssize_t>(datagram.size());
}

void WriteToStandardError(const LogRecord& record) {
  const std::string line = std::string(kIdentifier) + (record.level == LogLevel::Warning ? ": warning: " : ": ") +
                           record.Field("MESSAGE") + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

// The mutex stays held while taps run, so a tap that logs through these functions would wait on it
// for ever. While any tap is added, nothing reaches the journal or standard error.
void Emit(const LogRecord& record) {
  const std::lock_guard lock(SinkMutex());
  if (!Taps().empty()) {
    for (const auto& [id, tap] : Taps()) tap(record);
    return;
  }
  if (!SendToJournal(EncodeJournalRecord(record))) WriteToStandardError(record);
}

LogRecord MakeRecord(LogLevel level, const std::string& text) {
  LogRecord record;
  record.level = level;
  // The fields keep the order LogRecord documents; AsUtf8 turns Windows-1252 text into UTF-8
  // before it is sent.
  record.fields = {{"MESSAGE", AsUtf8(text)}, {"PRIORITY", Priority(level)}, {"SYSLOG_IDENTIFIER", kIdentifier}};
  return record;
}

LogLevel LevelOf(GLogLevelFlags level) {
  return (level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) ? LogLevel::Warning
                                                                                    : LogLevel::Message;
}

GLogWriterOutput WriteGLibRecord(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer) {
  const char* domain = nullptr;
  // Only a field of length -1 is a nul-terminated string that can be read as the domain.
  for (gsize i = 0; i < count; ++i) {
    if (std::strcmp(fields[i].key, "GLIB_DOMAIN") == 0 && fields[i].length < 0)
      domain = static_cast<const char*>(fields[i].value);
  }
  // The domain lets GLib's own filtering, such as G_MESSAGES_DEBUG for debug messages, drop
  // records as its default writer would.
  if (g_log_writer_default_would_drop(level, domain)) return G_LOG_WRITER_HANDLED;
  LogRecord record;
  record.level = LevelOf(level);
  for (gsize i = 0; i < count; ++i) {
    const char* value = static_cast<const char*>(fields[i].value);
    // Fields without a value are left out; a length of -1 means the value ends at its nul byte.
    if (!value) continue;
    const std::size_t length = fields[i].length < 0 ? std::strlen(value) : static_cast<std::size_t>(fields[i].length);
    record.fields.push_back({fields[i].key, std::string(value, length)});
  }
  // GLib's fields keep their own order; the identifier is added only when GLib gave none.
  if (record.Field("SYSLOG_IDENTIFIER").empty()) record.fields.push_back({"SYSLOG_IDENTIFIER", kIdentifier});
  Emit(record);
  return G_LOG_WRITER_HANDLED;
}

}  // namespace

std::string_view MessageId(KioskEvent event) { return Info(event).messageId; }

std::string_view EventName(KioskEvent event) { return Info(event).name; }

// Returns the first field of that name; a missing field and an empty one both give an empty
// string.
std::string LogRecord::Field(std::string_view name) const {
  const auto it =
      std::find_if(fields.begin(), fields.end(), [name](const LogField& field) { return field.name == name; });
  return it == fields.end() ? std::string() : it->value;
}

void LogEvent(const std::string& text) { Emit(MakeRecord(LogLevel::Message, text)); }

void LogWarning(const std::string& text) { Emit(MakeRecord(LogLevel::Warning, text)); }

void LogKioskEvent(KioskEvent event, const std::string& text, std::vector<LogField> extra) {
  const EventInfo& info = Info(event);
  LogRecord record = MakeRecord(info.level, text);
  // Event fields follow the three from MakeRecord, and the extra ones come last, with no check for
  // repeated names.
  record.fields.push_back({"MESSAGE_ID", info.messageId});
  record.fields.push_back({"ORBETA_EVENT", info.name});
  for (LogField& field : extra) record.fields.push_back(std::move(field));
  Emit(record);
}

std::string EncodeJournalRecord(const LogRecord& record) {
  std::string out;
  for (const LogField& field : record.fields) {
    out += field.name;
    // For MESSAGE holding "a\nb" the result is "MESSAGE\n", the byte 03 and seven zeros, "a\nb"
    // and "\n"; without a line break it is "MESSAGE=a\n".
    if (field.value.find('\n') == std::string::npos) {
      out += '=';
    } else {
      out += '\n';
      AppendLength(out, field.value.size());
    }
    out += field.value;
    out += '\n';
  }
  return out;
}

// Ids start at 1 and only grow, so none is reused during a run; the counter is read and changed
// under the mutex.
int AddLogTap(LogTap tap) {
  const std::lock_guard lock(SinkMutex());
  static int next = 0;
  Taps().emplace(++next, std::move(tap));
  return next;
}

void RemoveLogTap(int id) {
  const std::lock_guard lock(SinkMutex());
  Taps().erase(id);
}

// Replaces GLib's writer for the whole process, so later GLib, GTK and WebKit log calls go through
// WriteGLibRecord.
void RouteGLibLog() { g_log_set_writer_func(WriteGLibRecord, nullptr, nullptr); }

}  // namespace orbeta
