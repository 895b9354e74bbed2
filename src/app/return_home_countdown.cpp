/*
 * Decides, from times passed in, whether the return home is quiet, warning or due, and when to ask
 * again. Configure sets the interval and the warning and starts the count, Restart resets it on
 * visitor input, and Step advances it. CountdownText fills in the warning text.
 */
#include "app/return_home_countdown.h"

#include <algorithm>

namespace orbeta {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

milliseconds AtLeastOneMs(CountdownClock::duration wait) {
  return std::max(milliseconds(1), std::chrono::ceil<milliseconds>(wait));
}

}  // namespace

void ReturnHomeCountdown::Configure(milliseconds interval, milliseconds warning, CountdownClock::time_point now) {
  interval_ = std::max(interval, milliseconds(1));
  // Interval 60 s with warning 45 s gives 30 s; a negative warning becomes 0.
  warning_ = std::clamp(warning, milliseconds(0), interval_ / 2);
  start_ = now;
}

CountdownStep ReturnHomeCountdown::Step(CountdownClock::time_point now) {
  const CountdownClock::time_point deadline = start_ + interval_;
  if (now >= deadline) {
    start_ = now;
    // The next question comes when the warning should start in the new count.
    return {CountdownStep::ReturnHome, 0, AtLeastOneMs(interval_ - warning_)};
  }
  const CountdownClock::duration left = deadline - now;
  if (left > warning_) return {CountdownStep::Quiet, 0, AtLeastOneMs(left - warning_)};
  const auto secondsLeft = std::chrono::ceil<seconds>(left);
  // Asked again when the shown count drops by one, and at the return home itself.
  return {CountdownStep::Warn, static_cast<int>(secondsLeft.count()), AtLeastOneMs(left - (secondsLeft - seconds(1)))};
}

std::string CountdownText(std::string pattern, int secondsLeft) {
  // Only the first "%s" is replaced; a pattern without one is returned unchanged.
  if (const auto at = pattern.find("%s"); at != std::string::npos) pattern.replace(at, 2, std::to_string(secondsLeft));
  return pattern;
}

}  // namespace orbeta
