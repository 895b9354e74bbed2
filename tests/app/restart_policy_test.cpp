#include "app/restart_policy.h"

#include <gtest/gtest.h>

#include <vector>

namespace orbeta {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

TEST(Backoff, DoublesUpToTheLongestAndStartsOverOnReset) {
  Backoff backoff(milliseconds(250), seconds(2));
  std::vector<long long> delays;
  for (int i = 0; i < 6; ++i) delays.push_back(backoff.Next().count());
  EXPECT_EQ(delays, (std::vector<long long>{250, 500, 1000, 2000, 2000, 2000}));
  backoff.Reset();
  EXPECT_EQ(backoff.Next(), milliseconds(250));
}

// Crashes and the delayed attempts of out of order, at seconds from a start, and what each
// crash brings.
TEST(CrashPolicy, BoundsRestartsAndKeepsAPageThatAlwaysCrashesOutOfOrder) {
  enum Event { kCrash, kRetry };
  struct Step {
    int second;
    Event event;
    CrashAction expected;
  };
  const std::vector<Step> steps{
      {0, kCrash, CrashAction::Restart},
      {10, kCrash, CrashAction::Restart},
      {20, kCrash, CrashAction::Restart},
      {30, kCrash, CrashAction::OutOfOrder},  // a 4th within 60 s
      {90, kRetry, {}},
      {95, kCrash, CrashAction::OutOfOrder},  // the attempt ends at once
      {155, kRetry, {}},
      {230, kCrash, CrashAction::Restart},  // it held over a minute
      {231, kCrash, CrashAction::Restart},
      {232, kCrash, CrashAction::Restart},
      {233, kCrash, CrashAction::OutOfOrder},
  };
  CrashPolicy policy(3, seconds(60));
  const auto start = RecoveryClock::time_point{} + std::chrono::hours(1);
  for (const Step& step : steps) {
    const auto now = start + seconds(step.second);
    if (step.event == kRetry)
      policy.Retrying(now);
    else
      EXPECT_EQ(policy.OnCrash(now), step.expected) << "crash at " << step.second << " s";
  }
}

}  // namespace
}  // namespace orbeta
