// The return home after inactivity and the countdown that warns the visitor before it,
// decided from times passed in: the window's one timer asks what is due now and when to ask
// again, and tests pass the times they like.
#pragma once

#include <chrono>
#include <string>

namespace orbeta {

using CountdownClock = std::chrono::steady_clock;

struct CountdownStep {
  enum Kind { Quiet, Warn, ReturnHome } kind = Quiet;
  int secondsLeft = 0;               // Warn: whole seconds until the return home, rounded up
  std::chrono::milliseconds next{};  // when to ask again, at least 1 ms from now
};

class ReturnHomeCountdown {
 public:
  // The return home comes `interval` after the last restart; the warning shows `warning`
  // before it (none for 0), and at most for half the interval, so that a visitor is not
  // warned as soon as the count starts. Counts from `now`.
  void Configure(std::chrono::milliseconds interval, std::chrono::milliseconds warning, CountdownClock::time_point now);
  // Visitor input: the count starts again from `now`.
  void Restart(CountdownClock::time_point now) { start_ = now; }
  // What is due at `now`; a return home restarts the count from `now`.
  CountdownStep Step(CountdownClock::time_point now);

 private:
  std::chrono::milliseconds interval_{300000};
  std::chrono::milliseconds warning_{0};
  CountdownClock::time_point start_{};
};

// The dictionary's warning text with the seconds in place of "%s".
std::string CountdownText(std::string pattern, int secondsLeft);

}  // namespace orbeta
