// The kiosk's unattended timers: the countdown that sends the kiosk home once the visitor has
// gone, the pointer sampler that starts the countdown over while somebody moves the mouse, and
// the administrator's automatic navigation, and the look for changed files. All are stopped at
// creation.
#pragma once

#include <glibmm.h>

#include <chrono>
#include <cstdint>
#include <functional>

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
};

class KioskTimers {
 public:
  explicit KioskTimers(KioskTimerHooks hooks);
  ~KioskTimers() { StopAll(); }
  KioskTimers(const KioskTimers&) = delete;
  KioskTimers& operator=(const KioskTimers&) = delete;

  // The return home after `intervalMs`, counted again from now; stopped when not `enabled`.
  void ConfigureReturnHome(std::int32_t intervalMs, bool enabled);
  // The countdown starts over if it runs.
  void RestartReturnHome() { ConfigureReturnHome(returnHomeInterval_, timReturnHome_.connected()); }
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
  bool OnMouseSample();
  bool OnDemoTick();

  KioskTimerHooks hooks_;
  sigc::connection timReturnHome_, tmouse_, tmDemo_, changeCheck_;
  std::int32_t returnHomeInterval_ = 300000;
  int lastMouseX_ = 0, lastMouseY_ = 0;  // the pointer at the previous sample
};

}  // namespace orbeta
