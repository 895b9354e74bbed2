// The kiosk's log. Every record goes to the systemd journal when one runs, with structured
// fields and the syslog identifier "orbeta"; without a journal, one line to standard error.
//
// The events an owner may want to alert on carry a fixed MESSAGE_ID each (journalctl
// MESSAGE_ID=...) and their name in ORBETA_EVENT; other records are plain messages or warnings.
// The journal is reached through its native socket, /run/systemd/journal/socket, or the socket
// $ORBETA_JOURNAL_SOCKET names; a record it does not take goes to standard error instead.
#pragma once

#include <glib.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orbeta {

enum class KioskEvent {
  Started,
  Locked,
  Unlocked,
  UnlockFailed,
  PageProcessEnded,  // a page's web process crashed or took too much memory
  SessionRecovered,  // a fresh visitor session after a failing page
  OutOfOrder,        // pages keep failing: the kiosk shows its out-of-order page
  ChangesApplied,    // changed settings or lists taken in by the running kiosk
  ChangesRefused,    // a changed file that cannot be used: nothing changed
  KioskRestarted,    // the session supervisor starts the kiosk again
};

// The event's MESSAGE_ID: 32 lower-case hexadecimal digits, never changed once published.
std::string_view MessageId(KioskEvent event);
// Its ORBETA_EVENT value ("unlock-failed").
std::string_view EventName(KioskEvent event);

struct LogField {
  std::string name;  // upper-case letters, digits and "_", as the journal takes them
  std::string value;
};

enum class LogLevel { Warning, Message };

// One record as it is sent: MESSAGE, PRIORITY, SYSLOG_IDENTIFIER, then the others.
struct LogRecord {
  LogLevel level = LogLevel::Message;
  std::vector<LogField> fields;
  std::string Field(std::string_view name) const;
};

// Texts may be UTF-8 or Windows-1252.
void LogEvent(const std::string& text);
void LogWarning(const std::string& text);
// An event with its id, and extra fields (ORBETA_FILE, say).
void LogKioskEvent(KioskEvent event, const std::string& text, std::vector<LogField> extra = {});

// The journal's native datagram form of a record: "NAME=value\n", or for a value holding a
// line break "NAME\n", its length as 64-bit little-endian, the value and "\n".
std::string EncodeJournalRecord(const LogRecord& record);

// Records go to `tap` instead of the journal or standard error while it is added (tests).
using LogTap = std::function<void(const LogRecord&)>;
int AddLogTap(LogTap tap);
void RemoveLogTap(int id);

// Sends what GLib, GTK and WebKit log through the same way (once, at a program's start).
void RouteGLibLog();

}  // namespace orbeta
