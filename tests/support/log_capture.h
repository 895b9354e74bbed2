// What the program logs at the given levels, while it lives: nothing goes to the journal or
// standard error meanwhile.
#pragma once

#include <glib.h>

#include <string>
#include <vector>

#include "platform/event_log.h"

namespace orbeta::test {

class LogCapture {
 public:
  explicit LogCapture(GLogLevelFlags levels = G_LOG_LEVEL_WARNING)
      : tap_(AddLogTap([this, levels](const LogRecord& record) {
          const GLogLevelFlags level = record.level == LogLevel::Warning ? G_LOG_LEVEL_WARNING : G_LOG_LEVEL_MESSAGE;
          if (!(levels & level)) return;
          lines.push_back(record.Field("MESSAGE"));
          records.push_back(record);
        })) {}
  ~LogCapture() { RemoveLogTap(tap_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines;  // the texts
  std::vector<LogRecord> records;  // with their fields

 private:
  int tap_;
};

}  // namespace orbeta::test
