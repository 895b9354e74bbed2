/*
 * Checks the administrator idle timer. AdminIdleLimit turns a configured minute count into an
 * optional limit, AdminIdle measures the time left since the last input, and CloseCountdownSeconds
 * decides when the close warning counts down.
 */
#include "app/admin_idle.h"

#include <gtest/gtest.h>

namespace orbeta {
namespace {

using std::chrono::minutes;
using std::chrono::seconds;

TEST(AdminIdleLimit, ZeroNeverEndsAndANegativeNumberTakesTheDefault) {
  EXPECT_EQ(AdminIdleLimit(0), std::nullopt);
  EXPECT_EQ(AdminIdleLimit(3), IdleMillis(minutes(3)));
  EXPECT_EQ(AdminIdleLimit(-1), IdleMillis(minutes(10)));
  // 0x7FFFFFFF minutes is about 1.29e14 ms, far beyond 32 bits, so the conversion must be done in
  // a wide type.
  EXPECT_EQ(AdminIdleLimit(0x7FFFFFFF), IdleMillis(minutes(0x7FFFFFFF))) << "no overflow";
}

TEST(AdminIdle, InputStartsTheCountOverAndTheEndStaysDue) {
  const auto start = IdleClock::time_point{} + std::chrono::hours(5);
  AdminIdle idle;
  idle.SetLimit(minutes(10));
  idle.Input(start);
  EXPECT_EQ(idle.Remaining(start + minutes(4)), IdleMillis(minutes(6)));
  // The input at 9 minutes restarts the count, so at 18 minutes 9 have passed and 1 remains.
  idle.Input(start + minutes(9));
  EXPECT_EQ(idle.Remaining(start + minutes(18)), IdleMillis(minutes(1)));
  EXPECT_EQ(idle.Remaining(start + minutes(19)), IdleMillis(0));
  // The time left stops at zero long after the end instead of going negative.
  EXPECT_EQ(idle.Remaining(start + minutes(60)), IdleMillis(0));
  idle.SetLimit(std::nullopt);
  EXPECT_EQ(idle.Remaining(start + minutes(60)), std::nullopt);
}

TEST(CloseCountdownSeconds, CountsTheLastThirtySecondsRoundedUp) {
  const IdleMillis delay = minutes(3);
  struct Case {
    IdleMillis shown;
    std::optional<int> expected;
  };
  // The delay is 180 s and the warning covers its last 30 s, from 150 s on. 150001 ms leaves
  // 29.999 s, which rounds up to 30. 179001 ms leaves 0.999 s, which rounds to 1. At or past 180 s
  // it stays 1.
  for (const Case& c :
       {Case{seconds(0), std::nullopt}, Case{seconds(149), std::nullopt}, Case{seconds(150), 30},
        Case{IdleMillis(150001), 30}, Case{IdleMillis(179001), 1}, Case{seconds(180), 1}, Case{seconds(200), 1}})
    EXPECT_EQ(CloseCountdownSeconds(c.shown, delay), c.expected) << c.shown.count() << " ms";
  EXPECT_EQ(CloseCountdownSeconds(seconds(0), seconds(2)), 2) << "a delay shorter than the warning counts at once";
  EXPECT_EQ(CloseCountdownSeconds(seconds(0), seconds(0)), std::nullopt) << "no close delay";
}

}  // namespace
}  // namespace orbeta
