// The return home and its warning, on a clock the test moves: when the warning starts, what
// it counts, that input puts everything off, and that the warning never fills the interval.
#include "app/return_home_countdown.h"

#include <gtest/gtest.h>

namespace orbeta {
namespace {

using std::chrono::milliseconds;
using K = CountdownStep::Kind;

// Every time is an offset from t0, so each case reads as milliseconds since Configure.
const CountdownClock::time_point t0 = CountdownClock::time_point{} + std::chrono::hours(1);

CountdownClock::time_point At(int ms) { return t0 + milliseconds(ms); }

TEST(ReturnHomeCountdownTest, WarnsForTheLastSecondsThenReturnsHomeAndStartsOver) {
  ReturnHomeCountdown countdown;
  // A 60 s interval with a 30 s warning, so the warning begins at 30000 ms.
  countdown.Configure(milliseconds(60000), milliseconds(30000), t0);
  struct Case {
    int atMs;
    K kind;
    int secondsLeft;
    int nextMs;
  };
  // `next` is the wait until the next step is due. At 0 it is 30000, up to the warning. At 30400
  // the whole seconds left still round up to 30, and next is 600 to reach the next whole second.
  // At 60000 the return home starts a new cycle, so the warning comes at 90000. At 120500 a late
  // step still returns home and counts the next 30000 from there.
  const Case cases[] = {
      {0, K::Quiet, 0, 30000},          {29999, K::Quiet, 0, 1},    {30000, K::Warn, 30, 1000},
      {30400, K::Warn, 30, 600},        {59000, K::Warn, 1, 1000},  {59999, K::Warn, 1, 1},
      {60000, K::ReturnHome, 0, 30000}, {90000, K::Warn, 30, 1000}, {120500, K::ReturnHome, 0, 30000},
  };
  for (const Case& c : cases) {
    const CountdownStep step = countdown.Step(At(c.atMs));
    EXPECT_EQ(step.kind, c.kind) << "at " << c.atMs << " ms";
    EXPECT_EQ(step.secondsLeft, c.secondsLeft) << "at " << c.atMs << " ms";
    EXPECT_EQ(step.next, milliseconds(c.nextMs)) << "at " << c.atMs << " ms";
  }
}

TEST(ReturnHomeCountdownTest, InputDuringTheWarningPutsTheReturnHomeOff) {
  ReturnHomeCountdown countdown;
  countdown.Configure(milliseconds(60000), milliseconds(30000), t0);
  EXPECT_EQ(countdown.Step(At(50000)).kind, K::Warn);
  // Input restarts the interval from its own time, so the warning now begins at 80000 and the
  // return home at 110000.
  countdown.Restart(At(50000));
  EXPECT_EQ(countdown.Step(At(60000)).kind, K::Quiet) << "the old deadline passed unnoticed";
  EXPECT_EQ(countdown.Step(At(80000)).kind, K::Warn);
  EXPECT_EQ(countdown.Step(At(110000)).kind, K::ReturnHome);
}

TEST(ReturnHomeCountdownTest, NoWarningOrOneOfHalfTheIntervalAtMost) {
  ReturnHomeCountdown off;
  // With no warning the steps stay Quiet until the deadline, and after returning home the wait is
  // the whole interval.
  off.Configure(milliseconds(60000), milliseconds(0), t0);
  EXPECT_EQ(off.Step(At(59999)).kind, K::Quiet);
  EXPECT_EQ(off.Step(At(59999)).next, milliseconds(1));
  const CountdownStep home = off.Step(At(60000));
  EXPECT_EQ(home.kind, K::ReturnHome);
  EXPECT_EQ(home.next, milliseconds(60000));

  ReturnHomeCountdown longer;
  // A warning longer than the interval is cut to half of it, 30 s here.
  longer.Configure(milliseconds(60000), milliseconds(600000), t0);
  EXPECT_EQ(longer.Step(At(29999)).kind, K::Quiet);
  const CountdownStep warn = longer.Step(At(30000));
  EXPECT_EQ(warn.kind, K::Warn);
  EXPECT_EQ(warn.secondsLeft, 30);
}

TEST(ReturnHomeCountdownTest, TheTextCarriesTheSeconds) {
  // The %s takes the seconds; text without it passes through unchanged.
  EXPECT_EQ(CountdownText("This session ends in %s s.", 7), "This session ends in 7 s.");
  EXPECT_EQ(CountdownText("No placeholder", 7), "No placeholder");
}

}  // namespace
}  // namespace orbeta
