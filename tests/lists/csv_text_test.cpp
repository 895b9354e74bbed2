#include "lists/csv_text.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace orbeta {
namespace {

TEST(CsvTextTest, QuotesWhatSpreadsheetsWouldSplitAndReadsItBack) {
  const std::vector<std::string> fields = {"", "plain", "a,b", "say \"hi\"", "two\r\nlines", " blank ", "cr\r"};
  std::string text;
  AppendCsvRecord(text, {fields.begin(), fields.end()});
  AppendCsvRecord(text, {"last"});
  EXPECT_EQ(text, ",plain,\"a,b\",\"say \"\"hi\"\"\",\"two\r\nlines\",\" blank \",\"cr\r\"\r\nlast\r\n");
  EXPECT_EQ(ParseCsv(text), (CsvRecords{fields, {"last"}}));
}

TEST(CsvTextTest, ReadsWhatOtherProgramsWrite) {
  const std::vector<std::pair<std::string, CsvRecords>> cases = {
      {"a,b\nc,d", {{"a", "b"}, {"c", "d"}}},  // LF, no break at the end
      {"a\r\rb\r", {{"a"}, {"b"}}},            // CR alone; blank lines give nothing
      {"a,\r\n", {{"a", ""}}},                 // an empty last field
      {"x\"y,\"\"", {{"x\"y", ""}}},           // a quote inside a plain field stays
      {"", {}},
  };
  for (const auto& [text, records] : cases) EXPECT_EQ(ParseCsv(text), records) << text;
  EXPECT_THROW(ParseCsv("a\r\n\"open,b\r\n"), std::runtime_error);
}

}  // namespace
}  // namespace orbeta
