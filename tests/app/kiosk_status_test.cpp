// The kiosk's status in its three forms: lines for a person, JSON for a script, and the
// metrics file, whose every line a textfile collector must be able to read whatever text the
// page's host or a list's path holds.
#include "app/kiosk_status.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

namespace orbeta {
namespace {

// Builds one status with every fact set and two lists, so each output form can be checked field by
// field. `host` and `path` are parameters so the escaping tests can feed awkward text through the
// same facts. The second list's load stamp is 0, which every form must show as "never" rather than
// as a time.
KioskStatus Sample(const std::string& host, const std::string& path) {
  KioskStatus status;
  status.locked = true;
  status.host = host;
  status.idleSeconds = 12;
  status.visits = 3;
  status.refusals = 2;
  status.rendererRestarts = 1;
  status.lists = {{"sites", path, 1765669200}, {"keywords", "k.key", 0}};
  status.version = "2.0.0";
  status.uptimeSeconds = 3600;
  return status;
}

TEST(KioskStatusTest, LinesAndJsonCarryEveryFact) {
  const KioskStatus status = Sample("www.example.org", "/srv/lists/orbeta.edn");
  // Lines follow the struct's order, one "key: value" each. Each list becomes `list_<name>` with
  // its path and load time in brackets, and a nonzero stamp prints as a UTC time ending in Z.
  EXPECT_EQ(StatusLines(status),
            "state: locked\nhost: www.example.org\nidle_seconds: 12\nvisits: 3\nrefusals: 2\nrenderer_restarts: 1\n"
            "list_sites: /srv/lists/orbeta.edn (loaded 2025-12-13T23:40:00Z)\nlist_keywords: k.key (loaded never)\n"
            "version: 2.0.0\nuptime_seconds: 3600\n");
  // The JSON carries the same facts in the same order on a single line ending in a newline, with
  // the lists as an array kept in their given order.
  EXPECT_EQ(StatusJson(status),
            "{\"locked\":true,\"host\":\"www.example.org\",\"idle_seconds\":12,\"visits\":3,\"refusals\":2,"
            "\"renderer_restarts\":1,\"lists\":[{\"list\":\"sites\",\"path\":\"/srv/lists/orbeta.edn\","
            "\"loaded_at\":\"2025-12-13T23:40:00Z\"},{\"list\":\"keywords\",\"path\":\"k.key\",\"loaded_at\":"
            "\"never\"}],\"version\":\"2.0.0\",\"uptime_seconds\":3600}\n");
  KioskStatus unlocked = status;
  unlocked.locked = false;
  unlocked.host.clear();
  // An unlocked kiosk with an empty host must still print a word in both places, so neither line
  // is left with an empty value.
  EXPECT_NE(StatusLines(unlocked).find("state: unlocked\nhost: none\n"), std::string::npos);
}

TEST(KioskStatusTest, JsonEscapesQuotesBackslashesAndControls) {
  const std::string json = StatusJson(Sample("a\"b", "C:\\lists\\x\n.edn"));
  EXPECT_NE(json.find("\"host\":\"a\\\"b\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"path\":\"C:\\\\lists\\\\x\\u000a.edn\""), std::string::npos) << json;
}

TEST(KioskStatusTest, EveryMetricsLineIsACommentOrASample) {
  // A sample is a metric name, then optional braces of label="value" pairs whose values allow only
  // escaped backslash, quote and n, then a space and an integer.
  const std::regex sample(
      R"re([a-zA-Z_:][a-zA-Z0-9_:]*(\{([a-zA-Z_][a-zA-Z0-9_]*="([^"\\\n]|\\[\\"n])*",?)*\})? -?[0-9]+)re");
  const std::regex comment(R"(# (HELP|TYPE) [a-zA-Z_:][a-zA-Z0-9_:]* .+)");
  std::istringstream lines(StatusMetrics(Sample("evil\"host\\", "/lists/a\nb\"c.edn")));
  int samples = 0;
  for (std::string line; std::getline(lines, line);) {
    const bool isSample = std::regex_match(line, sample);
    EXPECT_TRUE(isSample || std::regex_match(line, comment)) << line;
    samples += isSample;
  }
  // Counting also catches a raw newline inside a label. It would split one sample into two lines
  // that match neither pattern, so either the match or the count fails.
  EXPECT_EQ(samples, 9) << "six facts, two lists and the info line";
}

}  // namespace
}  // namespace orbeta
