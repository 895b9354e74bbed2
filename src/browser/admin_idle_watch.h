// The end of an administration left alone: every key, button, scroll or pointer movement in
// any window of the program counts as input, and once the administrator has given none for
// the set time, the watch asks the window to end the administration.
#pragma once

#include <glibmm.h>

#include <functional>
#include <optional>

#include "app/admin_idle.h"
#include "ui/event_hooks.h"

namespace orbeta::browser {

class AdminIdleWatch {
 public:
  // `administering`: the administrator unlocked the kiosk (security off never ends).
  // `end`: the time ran out; called once for each administration.
  AdminIdleWatch(std::function<bool()> administering, std::function<void()> end);
  ~AdminIdleWatch() { timer_.disconnect(); }
  AdminIdleWatch(const AdminIdleWatch&) = delete;
  AdminIdleWatch& operator=(const AdminIdleWatch&) = delete;

  // The lock state or the setting changed: an administration that starts counts from now and
  // ends after `minutes` without input (0: never, as AdminIdleLimit reads it).
  void FollowLockState(std::int32_t minutes);
  // Tests shorten the minute.
  void SetMinuteLength(IdleMillis length) { minute_ = length; }
  void Stop();

 private:
  void Schedule();
  bool OnTimer();

  std::function<bool()> administering_;
  std::function<void()> end_;
  AdminIdle idle_;
  IdleMillis minute_{60000};
  bool watching_ = false;
  sigc::connection timer_;
  ScopedEventHook hook_;
};

}  // namespace orbeta::browser
