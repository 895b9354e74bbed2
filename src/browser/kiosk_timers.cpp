/*
 * Runs the kiosk's timers on the GLib main loop, each held as a sigc connection that stops the
 * timer when disconnected. The return-home timer fires once each time. Each firing asks the
 * ReturnHomeCountdown for its next step and schedules itself again for that step's wait, so the
 * countdown decides when to warn and when to send the kiosk home. The pointer sampler restarts the
 * countdown through ConfigureReturnHome, which also ends a warning that shows. The demo and
 * change-check timers repeat until stopped, and StopAll (also run by the destructor) disconnects
 * all four.
 */
#include "browser/kiosk_timers.h"

#include <utility>

namespace orbeta {
namespace {

constexpr int kMouseSampleMs = 30000;
constexpr int kDemoMs = 15000;

}  // namespace

KioskTimers::KioskTimers(KioskTimerHooks hooks) : hooks_(std::move(hooks)) {}

void KioskTimers::ConfigureReturnHome(std::int32_t intervalMs, bool enabled, std::int32_t warningMs) {
  returnHomeInterval_ = intervalMs;
  warningMs_ = warningMs;
  // The old timer goes first, so two return-home timers never run at once.
  timReturnHome_.disconnect();
  EndWarning();
  // The values are stored even when disabled. RestartReturnHome then passes connected() as false,
  // so the countdown stays off.
  if (!enabled) return;
  const auto interval = std::chrono::milliseconds(intervalMs);
  countdown_.Configure(interval, std::chrono::milliseconds(warningMs), CountdownClock::now());
  ScheduleReturnHome(countdown_.Step(CountdownClock::now()).next);
}

void KioskTimers::ScheduleReturnHome(std::chrono::milliseconds wait) {
  timReturnHome_ = Glib::signal_timeout().connect(sigc::mem_fun(*this, &KioskTimers::OnReturnHome),
                                                  static_cast<unsigned>(wait.count()));
}

// Unlocked, the countdown runs on but neither warns nor sends anybody home.
bool KioskTimers::OnReturnHome() {
  const CountdownStep step = countdown_.Step(CountdownClock::now());
  const bool locked = !hooks_.isUnlocked();
  if (step.kind == CountdownStep::Warn && locked && hooks_.warn) {
    warning_ = true;
    hooks_.warn(step.secondsLeft);
  } else {
    EndWarning();
  }
  // This is scheduled before returnHome runs, so a hook that reconfigures the countdown replaces
  // this new timer instead of being followed by it.
  ScheduleReturnHome(step.next);
  if (step.kind == CountdownStep::ReturnHome && locked) hooks_.returnHome();
  // False ends this firing's connection; the timer scheduled above carries on.
  return false;
}

void KioskTimers::EndWarning() {
  // std::exchange clears the flag and returns its old value, so endWarning runs only when a
  // warning was showing.
  if (std::exchange(warning_, false) && hooks_.endWarning) hooks_.endWarning();
}

void KioskTimers::EnableMouseSampler(bool enabled) {
  tmouse_.disconnect();
  if (!enabled) return;
  tmouse_ = Glib::signal_timeout().connect(sigc::mem_fun(*this, &KioskTimers::OnMouseSample), kMouseSampleMs);
}

bool KioskTimers::OnMouseSample() {
  // Unlocked, the countdown never fires: the sampler leaves it alone.
  if (hooks_.isUnlocked()) return true;
  // A moving pointer means somebody is there: the return home starts over.
  int x = 0, y = 0;
  hooks_.pointerPosition(x, y);
  // The first sample compares against 0,0, so a pointer elsewhere restarts the countdown once.
  if (x != lastMouseX_ || y != lastMouseY_) {
    lastMouseX_ = x, lastMouseY_ = y;
    RestartReturnHome();
  }
  return true;
}

void KioskTimers::ToggleDemo() {
  if (tmDemo_.connected())
    tmDemo_.disconnect();
  else
    tmDemo_ = Glib::signal_timeout().connect(sigc::mem_fun(*this, &KioskTimers::OnDemoTick), kDemoMs);
}

bool KioskTimers::OnDemoTick() {
  hooks_.demoTick();
  return true;
}

void KioskTimers::StartChangeCheck(std::chrono::milliseconds interval) {
  changeCheck_.disconnect();
  // Disconnecting first means a second call replaces the check instead of adding another.
  changeCheck_ = Glib::signal_timeout().connect(
      [this] {
        hooks_.changeCheck();
        return true;
      },
      static_cast<unsigned>(interval.count()));
}

void KioskTimers::StopAll() {
  changeCheck_.disconnect();
  tmDemo_.disconnect();
  timReturnHome_.disconnect();
  warning_ = false;
  tmouse_.disconnect();
}

}  // namespace orbeta
