/*
 * Renders one KioskStatus snapshot in three forms: plain "name: value" lines, a single-line JSON
 * object, and Prometheus text. Each form escapes strings its own way: JsonString for JSON and
 * LabelValue for metric labels. UtcTime turns list load times into UTC text for the lines and
 * JSON, while the metrics keep raw Unix seconds. The scalar metrics come from one table, so each
 * gets its HELP, TYPE and sample lines in the same shape. The functions read only the snapshot
 * passed in.
 */
#include "app/kiosk_status.h"

#include <cstdio>
#include <ctime>

namespace orbeta {

// Definitions of the counters the header declares extern; they start at zero with the process.
std::int32_t refusalCount = 0;
std::int32_t rendererRestartCount = 0;

namespace {

// "2026-12-13T23:40:00Z"; "never" for 0.
std::string UtcTime(std::int64_t unixTime) {
  // 0 marks a list never loaded; without this it would print the epoch, 1970-01-01T00:00:00Z.
  if (unixTime == 0) return "never";
  const auto time = static_cast<std::time_t>(unixTime);
  std::tm utc{};
  ::gmtime_r(&time, &utc);
  // A four-digit year gives 20 characters, so 32 bytes leave room for the terminator.
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// The text as a quoted JSON string; control characters escaped, other bytes kept.
std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// A label value of the text format: backslash, double quote and line feed escaped.
std::string LabelValue(const std::string& text) {
  std::string out;
  for (const char c : text) {
    // Other control characters, tabs included, pass through unchanged.
    if (c == '\\' || c == '"')
      out += '\\', out += c;
    else if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out;
}

struct Metric {
  const char* name;
  const char* type;
  const char* help;
  std::int64_t value;
};

// The rows come out in this order in StatusMetrics.
std::vector<Metric> Metrics(const KioskStatus& s) {
  return {
      {"orbeta_locked", "gauge", "1 while the kiosk is locked for visitors.", s.locked ? 1 : 0},
      {"orbeta_idle_seconds", "gauge", "Seconds since the last visitor input.", s.idleSeconds},
      {"orbeta_visits_total", "counter", "Visits since the kiosk started.", s.visits},
      {"orbeta_refusals_total", "counter", "Navigations refused since the kiosk started.", s.refusals},
      {"orbeta_renderer_restarts_total", "counter", "Web processes restarted since the kiosk started.",
       s.rendererRestarts},
      {"orbeta_uptime_seconds", "gauge", "Seconds since the kiosk started.", s.uptimeSeconds},
  };
}

}  // namespace

std::string StatusLines(const KioskStatus& s) {
  std::string out = std::string("state: ") + (s.locked ? "locked" : "unlocked") + "\n";
  // An empty host reads "none" here, while the JSON form keeps it as an empty string.
  out += "host: " + (s.host.empty() ? std::string("none") : s.host) + "\n";
  out += "idle_seconds: " + std::to_string(s.idleSeconds) + "\n";
  out += "visits: " + std::to_string(s.visits) + "\n";
  out += "refusals: " + std::to_string(s.refusals) + "\n";
  out += "renderer_restarts: " + std::to_string(s.rendererRestarts) + "\n";
  // A "sites" list at sites.txt that was never loaded gives "list_sites: sites.txt (loaded
  // never)".
  for (const ListFileStatus& list : s.lists)
    out += "list_" + list.list + ": " + list.path + " (loaded " + UtcTime(list.loadedAt) + ")\n";
  out += "version: " + s.version + "\n";
  out += "uptime_seconds: " + std::to_string(s.uptimeSeconds) + "\n";
  return out;
}

std::string StatusJson(const KioskStatus& s) {
  std::string lists;
  for (const ListFileStatus& list : s.lists)
    lists += std::string(lists.empty() ? "" : ",") + "{\"list\":" + JsonString(list.list) +
             ",\"path\":" + JsonString(list.path) + ",\"loaded_at\":" + JsonString(UtcTime(list.loadedAt)) + "}";
  return std::string("{\"locked\":") + (s.locked ? "true" : "false") + ",\"host\":" + JsonString(s.host) +
         ",\"idle_seconds\":" + std::to_string(s.idleSeconds) + ",\"visits\":" + std::to_string(s.visits) +
         ",\"refusals\":" + std::to_string(s.refusals) +
         ",\"renderer_restarts\":" + std::to_string(s.rendererRestarts) + ",\"lists\":[" + lists +
         "],\"version\":" + JsonString(s.version) + ",\"uptime_seconds\":" + std::to_string(s.uptimeSeconds) + "}\n";
}

std::string StatusMetrics(const KioskStatus& s) {
  std::string out;
  for (const Metric& metric : Metrics(s))
    out += std::string("# HELP ") + metric.name + " " + metric.help + "\n# TYPE " + metric.name + " " + metric.type +
           "\n" + metric.name + " " + std::to_string(metric.value) + "\n";
  // HELP and TYPE are written once even with no lists, declaring the family with no samples.
  out +=
      "# HELP orbeta_list_loaded_timestamp_seconds When each list file was last loaded (0: never).\n"
      "# TYPE orbeta_list_loaded_timestamp_seconds gauge\n";
  for (const ListFileStatus& list : s.lists)
    out += "orbeta_list_loaded_timestamp_seconds{list=\"" + LabelValue(list.list) + "\",path=\"" +
           LabelValue(list.path) + "\"} " + std::to_string(list.loadedAt) + "\n";
  // The info metric is always 1; its data lives in the labels.
  out +=
      "# HELP orbeta_info The kiosk's version and the host of the page shown.\n# TYPE orbeta_info gauge\n"
      "orbeta_info{version=\"" +
      LabelValue(s.version) + "\",host=\"" + LabelValue(s.host) + "\"} 1\n";
  return out;
}

}  // namespace orbeta
