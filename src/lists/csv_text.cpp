/*
 * Writes and reads comma-separated records. AppendCsvRecord quotes only the fields that need it.
 * ParseCsv walks the text once, character by character; its one state is whether it is inside
 * quotes. It gathers fields into a record until a line break outside quotes ends that record.
 */
#include "lists/csv_text.h"

namespace orbeta {
namespace {

bool NeedsQuotes(std::string_view field) {
  // An empty field stays unquoted, so the fields {"a", "", "b"} give a,,b.
  if (field.empty()) return false;
  return field.find_first_of(",\"\r\n") != std::string_view::npos || field.front() == ' ' || field.back() == ' ';
}

}  // namespace

void AppendCsvRecord(std::string& out, const std::vector<std::string_view>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ',';
    const std::string_view field = fields[i];
    if (!NeedsQuotes(field)) {
      out += field;
      continue;
    }
    out += '"';
    for (const char c : field) {
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  out += "\r\n";
}

CsvRecords ParseCsv(std::string_view text) {
  CsvRecords records;
  std::vector<std::string> record;
  std::string field;
  bool inQuotes = false;
  bool started = false;  // the record has a character or a field already
  int line = 1;
  int quoteLine = 0;
  const auto endRecord = [&] {
    // A blank line, with no character and no comma, yields no record rather than one empty field.
    if (started) {
      record.push_back(std::move(field));
      records.push_back(std::move(record));
    }
    record.clear();
    field.clear();
    started = false;
  };
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (inQuotes) {
      // A doubled quote inside quotes is one literal quote, so "a""b" reads as a"b; a single quote
      // only closes the quoting.
      if (c == '"' && at + 1 < text.size() && text[at + 1] == '"') {
        field += '"';
        ++at;
      } else if (c == '"') {
        inQuotes = false;
      } else {
        if (c == '\n') ++line;
        field += c;
      }
      continue;
    }
    switch (c) {
      case '"':
        started = true;
        // A quote opens quoting only at the start of a field; in ab"c it is kept as a plain
        // character.
        if (field.empty()) {
          inQuotes = true;
          quoteLine = line;
        } else {
          field += c;
        }
        break;
      case ',':
        started = true;
        record.push_back(std::move(field));
        field.clear();
        break;
      case '\r':
      case '\n':
        // CR LF counts as one break, so the line number in the unclosed-quote error stays right.
        if (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
        ++line;
        endRecord();
        break;
      default:
        started = true;
        field += c;
    }
  }
  if (inQuotes) throw std::runtime_error("line " + std::to_string(quoteLine) + ": a quote is never closed");
  endRecord();
  return records;
}

}  // namespace orbeta
