/*
 * Turns the idle-minutes setting into a time limit, reports the time left before administration
 * ends, and gives the seconds that a self-closing window shows while it counts down. All of them
 * take times as arguments.
 */
#include "app/admin_idle.h"

#include <algorithm>

namespace orbeta {

std::optional<IdleMillis> AdminIdleLimit(std::int32_t minutes) {
  if (minutes == 0) return std::nullopt;
  if (minutes < 0) minutes = kDefaultAdminIdleMinutes;
  return std::chrono::duration_cast<IdleMillis>(std::chrono::minutes(minutes));
}

std::optional<IdleMillis> AdminIdle::Remaining(IdleClock::time_point now) const {
  if (!limit_) return std::nullopt;
  const auto idle = std::chrono::duration_cast<IdleMillis>(now - lastInput_);
  return std::max(IdleMillis{0}, *limit_ - idle);
}

std::optional<int> CloseCountdownSeconds(IdleMillis shown, IdleMillis closeDelay, IdleMillis warning) {
  if (closeDelay <= IdleMillis{0}) return std::nullopt;
  // For example, closeDelay 60000 with shown 45500 leaves 14500, within 30000, which gives 15.
  const IdleMillis left = std::max(IdleMillis{0}, closeDelay - shown);
  if (left > warning) return std::nullopt;
  // The last second shows until the window has gone.
  return std::max(1, static_cast<int>((left.count() + 999) / 1000));
}

}  // namespace orbeta
