// The return-home countdown: it sends the kiosk home again and again while it is locked, never
// while unlocked, and a restart keeps it as it was, running or stopped.
#include <gtest/gtest.h>

#include <chrono>

#include "browser/kiosk_timers.h"
#include "support/ui_pump.h"

namespace orbeta {
namespace {

TEST(KioskTimersTest, TheCountdownGoesHomeOnlyWhileLockedAndARestartKeepsItsState) {
  bool unlocked = false;
  int homes = 0;
  KioskTimers timers({[&] { return unlocked; }, [&] { ++homes; }, [](int&, int&) {}, [] {}, [] {}, [](int) {}, [] {}});
  const auto wait = [](int ms) { test::PumpUntil([] { return false; }, std::chrono::milliseconds(ms)); };

  timers.ConfigureReturnHome(20, true);
  EXPECT_TRUE(test::PumpUntil([&] { return homes >= 2; }));

  const int whileUnlocked = homes;
  unlocked = true;
  wait(100);
  EXPECT_EQ(homes, whileUnlocked);

  unlocked = false;
  timers.ConfigureReturnHome(20, false);
  timers.RestartReturnHome();
  wait(100);
  EXPECT_EQ(homes, whileUnlocked) << "a restart started a stopped countdown";

  timers.ConfigureReturnHome(20, true);
  timers.RestartReturnHome();
  EXPECT_TRUE(test::PumpUntil([&] { return homes > whileUnlocked; }));
  timers.StopAll();
}

}  // namespace
}  // namespace orbeta
