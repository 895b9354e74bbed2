/*
 * Ends an unlocked administration after a stretch without input. The event hook stamps each of the
 * person's inputs into the AdminIdle count while watching. FollowLockState sets the limit and
 * starts or stops watching. One GLib timeout, rescheduled from the time left, checks the limit and
 * calls the end handler once it has run out.
 */
#include "browser/admin_idle_watch.h"

#include <algorithm>
#include <utility>

#include "ui/error_report.h"

namespace orbeta::browser {
namespace {

// A long limit is waited for in steps that a GLib timeout can hold.
constexpr IdleMillis kLongestWait{3600000};

}  // namespace

AdminIdleWatch::AdminIdleWatch(std::function<bool()> administering, std::function<void()> end)
    : administering_(std::move(administering)), end_(std::move(end)), hook_([this](GdkEvent* event) {
        if (watching_ && IsPersonsInput(event)) idle_.Input(IdleClock::now());
        return false;
      }) {}

void AdminIdleWatch::FollowLockState(std::int32_t minutes) {
  auto limit = AdminIdleLimit(minutes);
  // The limit counts minutes of minute_'s length: with minute_ at 1000 ms, a 5-minute limit
  // becomes 5000 ms.
  if (limit) limit = IdleMillis(*limit / std::chrono::minutes(1) * minute_.count());
  idle_.SetLimit(limit);
  const bool administering = administering_();
  // Only the step from not watching to watching restarts the count, so a refresh during an
  // administration keeps the idle time already gone.
  if (administering && !watching_) idle_.Input(IdleClock::now());
  watching_ = administering;
  Schedule();
}

void AdminIdleWatch::Stop() {
  watching_ = false;
  timer_.disconnect();
}

void AdminIdleWatch::Schedule() {
  timer_.disconnect();
  if (!watching_) return;
  const auto remaining = idle_.Remaining(IdleClock::now());
  if (!remaining) return;
  const IdleMillis wait = std::clamp(*remaining, IdleMillis{0}, kLongestWait);
  timer_ = Glib::signal_timeout().connect(sigc::mem_fun(*this, &AdminIdleWatch::OnTimer),
                                          static_cast<unsigned>(wait.count()));
}

bool AdminIdleWatch::OnTimer() {
  if (!watching_ || !administering_()) {
    watching_ = false;
    return false;
  }
  const auto remaining = idle_.Remaining(IdleClock::now());
  // Only a full run-out ends it; time still left (after input, or a wait capped at kLongestWait)
  // schedules another wait.
  if (remaining && *remaining == IdleMillis{0}) {
    watching_ = false;
    Guarded(end_);
  } else {
    Schedule();
  }
  return false;
}

}  // namespace orbeta::browser
