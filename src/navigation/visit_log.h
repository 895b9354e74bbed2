// The count of visits and the per-day visit log "Orbeta.log" beside the program, with a line for
// each page refused for its certificate.
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>

namespace orbeta {

// Visits counted in this run; the main window sets it to 0 when it is created.
extern std::int32_t visitCount;

inline constexpr char kVisitLinePrefix[] = "Nombre de consultations pour le ";

// The program's directory + "/Orbeta.log" (found in another case when so written on disk).
std::string VisitLogFile();

// The current day in local time.
std::chrono::year_month_day LocalToday();

// The day as the log writes it: dd/mm/yyyy, with leading zeros.
std::string ShortDateText(const std::chrono::year_month_day& day);

// Folds every line of `today` already in the log into visitCount (which keeps the total),
// sorts the remaining lines as text without regard to case, appends today's line with the
// total and replaces the log with the result. Lines of any other form are kept as they are;
// so is a line of today whose count is not a 32-bit decimal integer. The log is replaced
// atomically: a crash while writing leaves the previous log whole. False, with the log
// unchanged and the counts of the run lost, when the log cannot be read or written; the
// caller tells the user.
bool WriteVisitLog(const std::chrono::year_month_day& today = LocalToday());

// "2005-02-01 14:03:22 certificate refused: ADDRESS (REASONS)": a line of its own form, which
// WriteVisitLog keeps as it is. The time comes first, so that the log's sorting keeps these
// lines in the order they happened; control characters become "?", so that it stays one line.
std::string CertificateRefusalLine(const std::tm& localTime, const std::string& address, const std::string& reasons);

// Adds `line` at the end of the log (made when missing), which is replaced atomically. False,
// with the log unchanged, when it cannot be read or written.
bool AppendVisitLogLine(const std::string& line);

}  // namespace orbeta
