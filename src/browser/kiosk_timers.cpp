#include "browser/kiosk_timers.h"

#include <utility>

namespace orbeta {
namespace {

constexpr int kMouseSampleMs = 30000;
constexpr int kDemoMs = 15000;

}  // namespace

KioskTimers::KioskTimers(KioskTimerHooks hooks) : hooks_(std::move(hooks)) {}

void KioskTimers::ConfigureReturnHome(std::int32_t intervalMs, bool enabled) {
  returnHomeInterval_ = intervalMs;
  timReturnHome_.disconnect();
  if (!enabled) return;
  timReturnHome_ = Glib::signal_timeout().connect(sigc::mem_fun(*this, &KioskTimers::OnReturnHome),
                                                  static_cast<unsigned>(intervalMs));
}

bool KioskTimers::OnReturnHome() {
  if (!hooks_.isUnlocked()) hooks_.returnHome();
  return true;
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
  tmouse_.disconnect();
}

}  // namespace orbeta
