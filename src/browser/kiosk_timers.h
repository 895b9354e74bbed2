// The kiosk's unattended timers: the countdown that sends the kiosk home once the visitor has
// gone (and warns the visitor before it), the pointer sampler that starts the countdown over
// while somebody moves the mouse, the administrator's automatic navigation, and the look for
// changed files. All are stopped at creation.
#pragma once

#include <glibmm.h>

#include <chrono>
#include <cstdint>
#include <functional>

#include "app/return_home_countdown.h"

namespace orbeta {

// What the timers ask of the window they work for.
struct KioskTimerHooks {
  // The kiosk is unlocked: the countdown sends nobody home and the sampler leaves it alone.
  std::function<bool()> isUnlocked;
  // The visitor has gone.
  std::function<void()> returnHome;
  // The pointer on the screen.
  std::function<void(int& x, int& y)> pointerPosition;
  // One step of the automatic navigation.
  std::function<void()> demoTick;
  // Time to look for changed settings and lists.
  std::function<void()> changeCheck;
  // The warning before the return home shows, or shows another count; and it ends. Optional.
  std::function<void(int secondsLeft)> warn;
  std::function<void()> endWarning;
};

class KioskTimers {
 public:
  explicit KioskTimers(KioskTimerHooks hooks);
  ~KioskTimers() { StopAll(); }
  KioskTimers(const KioskTimers&) = delete;
  KioskTimers& operator=(const KioskTimers&) = delete;

  // The return home after `intervalMs`, counted again from now, with a warning `warningMs`
  // before it (0: none); stopped when not `enabled`.
  void ConfigureReturnHome(std::int32_t intervalMs, bool enabled, std::int32_t warningMs = 0);
  // Visitor input: the countdown starts over if it runs, and its warning ends.
  void RestartReturnHome() { ConfigureReturnHome(returnHomeInterval_, timReturnHome_.connected(), warningMs_); }
  bool Warning() const { return warning_; }
  void EnableMouseSampler(bool enabled);

  // Starts the automatic navigation, or stops it when it runs.
  void ToggleDemo();
  bool DemoRunning() const { return tmDemo_.connected(); }

  // Looks for changed files every `interval` from now on.
  void StartChangeCheck(std::chrono::milliseconds interval);

  // The window closes: no timer fires any more.
  void StopAll();

 private:
  bool OnReturnHome();
  void ScheduleReturnHome(std::chrono::milliseconds wait);
  void EndWarning();
  bool OnMouseSample();
  bool OnDemoTick();

  KioskTimerHooks hooks_;
  sigc::connection timReturnHome_, tmouse_, tmDemo_, changeCheck_;
  std::int32_t returnHomeInterval_ = 300000;
  std::int32_t warningMs_ = 0;
  ReturnHomeCountdown countdown_;
  bool warning_ = false;                 // the warning shows
  int lastMouseX_ = 0, lastMouseY_ = 0;  // the pointer at the previous sample
};

}  // namespace orbeta
