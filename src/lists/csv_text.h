// Comma-separated text as spreadsheets write and read it: fields joined by ",", records ended
// by CR LF; a field that holds a comma, a quote, a line break or blanks at either end is put
// in quotes, its quotes doubled. Bytes pass through as they are (Windows-1252 here).
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orbeta {

using CsvRecords = std::vector<std::vector<std::string>>;

// Appends one record and its CR LF.
void AppendCsvRecord(std::string& out, const std::vector<std::string_view>& fields);

// The records of the text. Line breaks end a record outside quotes (CR LF, LF or CR) and stay
// inside a field within them; blank lines give no record. A quote that is never closed throws
// std::runtime_error naming the line it opened on.
CsvRecords ParseCsv(std::string_view text);

}  // namespace orbeta
