/*
 * Backoff hands out doubling delays, capped at a maximum. CrashPolicy keeps crash times inside a
 * sliding window and decides between restarting and going out of order.
 */
#include "app/restart_policy.h"

#include <algorithm>

namespace orbeta {

Millis Backoff::Next() {
  const Millis delay = next_;
  // With first 1 s and longest 5 s, the delays are 1, 2, 4, 5, 5.
  next_ = std::min(longest_, next_ * 2);
  return delay;
}

CrashAction CrashPolicy::OnCrash(RecoveryClock::time_point now) {
  // While out of order, a crash within a window of the last retry is not counted.
  if (outOfOrder_ && now - lastRetry_ < window_) return CrashAction::OutOfOrder;
  outOfOrder_ = false;
  while (!recent_.empty() && now - recent_.front() >= window_) recent_.pop_front();
  if (static_cast<int>(recent_.size()) >= restarts_) {
    outOfOrder_ = true;
    recent_.clear();
    return CrashAction::OutOfOrder;
  }
  recent_.push_back(now);
  return CrashAction::Restart;
}

void CrashPolicy::Retrying(RecoveryClock::time_point now) { lastRetry_ = now; }

}  // namespace orbeta
