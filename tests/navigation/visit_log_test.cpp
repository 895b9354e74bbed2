/*
 * Tests the visit log kept in Orbeta.log in the folder named by ORBETA_HOME: the date text, the
 * day's count line that WriteVisitLog folds together with the global visitCount, the lines that
 * AppendVisitLogLine adds, and logs that cannot be written. Each test gets a fresh temporary
 * folder through the fixture. visitCount is reset around every test because WriteVisitLog both
 * reads it and leaves the day's total in it. Whatever breaks the input lines had, the expected
 * files end every line with CRLF.
 */
#include "navigation/visit_log.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

#include "support/test_support.h"

namespace orbeta {
namespace {

using namespace std::chrono;
using test::ReadFile;
using test::ScopedEnv;
using test::TempDir;
using test::WriteFile;

// Single-digit day and month, so the count lines also check the leading zeros.
constexpr year_month_day kToday = 2005y / February / 1d;

class VisitLogTest : public ::testing::Test {
 protected:
  // WriteVisitLog adds visitCount to the day's logged count and stores the total back, so a value
  // left over would change the next test's sums.
  void SetUp() override { visitCount = 0; }
  void TearDown() override { visitCount = 0; }
  std::string Log() const { return dir_.File("Orbeta.log"); }

  TempDir dir_;
  // Members are built in declaration order, so dir_ exists before its path is read here.
  ScopedEnv home_{"ORBETA_HOME", dir_.path()};
};

TEST_F(VisitLogTest, DatesAreWrittenDayMonthYearWithLeadingZeros) {
  EXPECT_EQ(ShortDateText(2005y / March / 21d), "21/03/2005");
  EXPECT_EQ(ShortDateText(kToday), "01/02/2005");
  // The log's path comes from ORBETA_HOME, which the fixture points at the temporary folder.
  EXPECT_EQ(VisitLogFile(), Log());
}

TEST_F(VisitLogTest, AMissingLogGetsTheLineOfTheDayEvenWithoutVisits) {
  ASSERT_TRUE(WriteVisitLog(kToday));
  EXPECT_EQ(ReadFile(Log()), "Nombre de consultations pour le 01/02/2005 : 0\r\n");
  visitCount = 3;
  // The file holds 0 and visitCount is 3, so the line reads 0 + 3 = 3, and visitCount keeps that
  // total.
  ASSERT_TRUE(WriteVisitLog(kToday));
  EXPECT_EQ(ReadFile(Log()), "Nombre de consultations pour le 01/02/2005 : 3\r\n");
  EXPECT_EQ(visitCount, 3);
}

// Only lines of exactly the form "... 01/02/2005 : N" are folded, with blanks around N allowed;
// "(bis)", "many" and ": 10" without the blank stay as other lines. A bare CR also ends a line.
// Other lines are sorted by byte value, so uppercase comes before lowercase, and the day's line
// goes last.
TEST_F(VisitLogTest, FoldsEveryLineOfTheDayAndSortsTheOthersBeforeIt) {
  WriteFile(Log(),
            "Nombre de consultations pour le 11/02/2005 : 4\n"
            "Nombre de consultations pour le 01/02/2005 : 5\r\n"
            "notes of the operator\r"
            "Nombre de consultations pour le 01/02/2005 (bis) : 6\r\n"
            "Nombre de consultations pour le 01/02/2005 : 7\r\n"
            "Nombre de consultations pour le 01/02/2005 : many\r\n"
            "Nombre de consultations pour le 01/02/2005 :  8 \r\n"
            "Nombre de consultations pour le 21/01/2005 : 9\r\n"
            "Nombre de consultations pour le 01/02/2005: 10\r\n"
            "Another note");
  // Folded total: 5 + 7 + 8 from the file plus this 2 gives 22.
  visitCount = 2;
  ASSERT_TRUE(WriteVisitLog(kToday));
  EXPECT_EQ(ReadFile(Log()),
            "Another note\r\n"
            "Nombre de consultations pour le 01/02/2005 (bis) : 6\r\n"
            "Nombre de consultations pour le 01/02/2005 : many\r\n"
            "Nombre de consultations pour le 01/02/2005: 10\r\n"
            "Nombre de consultations pour le 11/02/2005 : 4\r\n"
            "Nombre de consultations pour le 21/01/2005 : 9\r\n"
            "notes of the operator\r\n"
            "Nombre de consultations pour le 01/02/2005 : 22\r\n");
  EXPECT_EQ(visitCount, 22);
}

TEST_F(VisitLogTest, ALogThatCannotBeWrittenIsLeftAsItWas) {
  // The folder named here does not exist, so the log cannot be created.
  ScopedEnv nowhere("ORBETA_HOME", dir_.File("missing-folder"));
  visitCount = 4;
  EXPECT_FALSE(WriteVisitLog(kToday));

  // A log path taken by a folder is left alone.
  std::filesystem::create_directory(Log());
  ScopedEnv home("ORBETA_HOME", dir_.path());
  EXPECT_FALSE(WriteVisitLog(kToday));
  EXPECT_TRUE(std::filesystem::is_directory(Log()));
}

TEST_F(VisitLogTest, ACertificateRefusalIsOneLineWithItsTimeFirst) {
  std::tm local{};
  // tm_year counts from 1900 and tm_mon from 0, so this is 2005-02-01 09:05:07.
  local.tm_year = 2005 - 1900, local.tm_mon = 1, local.tm_mday = 1, local.tm_hour = 9, local.tm_min = 5;
  local.tm_sec = 7;
  EXPECT_EQ(CertificateRefusalLine(local, "https://a.example/x", "expired"),
            "2005-02-01 09:05:07 certificate refused: https://a.example/x (expired)");
  // CR and LF in the address each become '?', so the refusal stays one line and cannot be taken
  // for a count line when the log is next folded.
  EXPECT_EQ(CertificateRefusalLine(local, "https://a.example/\r\nNombre de consultations pour le 01/02/2005 : 9", "x"),
            "2005-02-01 09:05:07 certificate refused: https://a.example/??Nombre de consultations pour le 01/02/2005 "
            ": 9 (x)");
}

// Refusal lines go at the end at once, survive the day's count being written, and stay in the
// order they happened; they count no visits.
TEST_F(VisitLogTest, RefusalLinesAreAppendedAndKeptByTheDaysCount) {
  WriteFile(Log(), "Nombre de consultations pour le 01/02/2005 : 5");  // no line break at the end
  // The append first ends the file's unterminated last line with CRLF.
  ASSERT_TRUE(AppendVisitLogLine("2005-02-01 10:00:00 certificate refused: https://b.example/ (expired)"));
  // Appends keep arrival order: 09:00 goes after 10:00.
  ASSERT_TRUE(AppendVisitLogLine("2005-02-01 09:00:00 certificate refused: https://a.example/ (wrong host)"));
  EXPECT_EQ(ReadFile(Log()),
            "Nombre de consultations pour le 01/02/2005 : 5\r\n"
            "2005-02-01 10:00:00 certificate refused: https://b.example/ (expired)\r\n"
            "2005-02-01 09:00:00 certificate refused: https://a.example/ (wrong host)\r\n");
  ASSERT_TRUE(AppendVisitLogLine("2005-02-01 11:00:00 certificate refused: https://c.example/ (revoked)"));
  visitCount = 1;
  // Refusal lines are now sorted, which puts their timestamps in time order, and the count becomes
  // 5 + 1 = 6, placed last.
  ASSERT_TRUE(WriteVisitLog(kToday));
  EXPECT_EQ(ReadFile(Log()),
            "2005-02-01 09:00:00 certificate refused: https://a.example/ (wrong host)\r\n"
            "2005-02-01 10:00:00 certificate refused: https://b.example/ (expired)\r\n"
            "2005-02-01 11:00:00 certificate refused: https://c.example/ (revoked)\r\n"
            "Nombre de consultations pour le 01/02/2005 : 6\r\n");
}

TEST_F(VisitLogTest, ARefusalLineIntoALogThatCannotBeWrittenChangesNothing) {
  // With no log yet, the append creates it.
  EXPECT_TRUE(AppendVisitLogLine("first"));
  EXPECT_EQ(ReadFile(Log()), "first\r\n");
  ScopedEnv nowhere("ORBETA_HOME", dir_.File("missing-folder"));
  EXPECT_FALSE(AppendVisitLogLine("second"));
  std::filesystem::remove(Log());
  std::filesystem::create_directory(Log());
  ScopedEnv home("ORBETA_HOME", dir_.path());
  // A directory at the log's path makes the append fail, and the directory stays in place.
  EXPECT_FALSE(AppendVisitLogLine("third"));
  EXPECT_TRUE(std::filesystem::is_directory(Log()));
}

}  // namespace
}  // namespace orbeta
