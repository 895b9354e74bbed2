// Administration left alone: the kiosk locks again once the administrator has given no input
// for a while, and a dialog that closes by itself counts down shortly before it does. Times
// are passed in, so the rules run without a clock.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace orbeta {

using IdleClock = std::chrono::steady_clock;
using IdleMillis = std::chrono::milliseconds;

// The "Administration Idle Minutes" setting as a time: 0 never ends it; a negative number,
// which no administrator means, gives the default of ten minutes.
inline constexpr std::int32_t kDefaultAdminIdleMinutes = 10;
std::optional<IdleMillis> AdminIdleLimit(std::int32_t minutes);

class AdminIdle {
 public:
  // After `limit` without input the administration ends; nullopt: never.
  void SetLimit(std::optional<IdleMillis> limit) { limit_ = limit; }
  // Input, or the administration starting: the count starts over.
  void Input(IdleClock::time_point now) { lastInput_ = now; }
  // The time left before the administration ends (zero once it is due); nullopt: never.
  std::optional<IdleMillis> Remaining(IdleClock::time_point now) const;

 private:
  std::optional<IdleMillis> limit_;
  IdleClock::time_point lastInput_{};
};

// A window that closes by itself `closeDelay` after it was shown counts down over its last
// `warning`: the whole seconds left, rounded up and at least one, once `shown` has reached
// that stretch; nullopt before it.
inline constexpr IdleMillis kCloseWarning{30000};
std::optional<int> CloseCountdownSeconds(IdleMillis shown, IdleMillis closeDelay, IdleMillis warning = kCloseWarning);

}  // namespace orbeta
