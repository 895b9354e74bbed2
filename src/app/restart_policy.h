// When to try again after a failure: the supervisor restarting the kiosk, the kiosk retrying a
// page that could not be reached, and the kiosk restarting a page whose web process ended.
// Times are passed in, so the rules run without a clock.
#pragma once

#include <chrono>
#include <deque>

namespace orbeta {

using RecoveryClock = std::chrono::steady_clock;
using Millis = std::chrono::milliseconds;

// Delays that double from `first` up to `longest`.
class Backoff {
 public:
  Backoff(Millis first, Millis longest) : first_(first), longest_(longest), next_(first) {}
  // The delay before the next attempt; the one after it is twice as long, up to `longest`.
  Millis Next();
  void Reset() { next_ = first_; }

 private:
  Millis first_, longest_, next_;
};

// What follows the end of a page's web process.
enum class CrashAction { Restart, OutOfOrder };

// At most `restarts` restarts within `window`; past that, the kiosk is out of order and tries
// again once a `window` later. A restart made from out of order that ends again within
// `window` goes straight back to out of order: a page that always crashes costs one attempt
// a `window`, not `restarts`.
class CrashPolicy {
 public:
  explicit CrashPolicy(int restarts = 3, Millis window = std::chrono::seconds(60))
      : restarts_(restarts), window_(window) {}

  CrashAction OnCrash(RecoveryClock::time_point now);
  // The delayed attempt of out of order starts now.
  void Retrying(RecoveryClock::time_point now);
  Millis Window() const { return window_; }

 private:
  int restarts_;
  Millis window_;
  std::deque<RecoveryClock::time_point> recent_;  // restarts within the window
  bool outOfOrder_ = false;
  RecoveryClock::time_point lastRetry_{};
};

}  // namespace orbeta
