// What the running kiosk tells about itself: to `orbeta-admin status` over its socket, and
// to the metrics file that a fleet's monitoring reads (the Prometheus text format).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orbeta {

// Counted since the kiosk started.
extern std::int32_t refusalCount;          // navigations refused, in the main window and pop-ups
extern std::int32_t rendererRestartCount;  // fresh visitor sessions after a web process ended

struct ListFileStatus {
  std::string list;           // "sites" or "keywords"
  std::string path;           // UTF-8
  std::int64_t loadedAt = 0;  // Unix time of the last load; 0: never loaded
};

struct KioskStatus {
  bool locked = true;
  std::string host;  // of the page shown, UTF-8; empty: none
  std::int64_t idleSeconds = 0;
  std::int64_t visits = 0;
  std::int64_t refusals = 0;
  std::int64_t rendererRestarts = 0;
  std::vector<ListFileStatus> lists;
  std::string version;
  std::int64_t uptimeSeconds = 0;
};

// One "name: value" line per fact.
std::string StatusLines(const KioskStatus& status);
// One JSON object, on one line.
std::string StatusJson(const KioskStatus& status);
// Every fact as a metric, with its HELP and TYPE comments.
std::string StatusMetrics(const KioskStatus& status);

}  // namespace orbeta
