#include "app/steps_then_lock.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace orbeta {
namespace {

// Every step runs and the lock comes last, whatever throws; the first failure is the one raised.
TEST(StepsThenLock, EveryStepRunsThenTheLockThenTheFirstFailure) {
  struct Case {
    const char* what;
    bool firstThrows, secondThrows;
    LockAfter when;
    std::string trace;   // steps and lock in the order they ran
    const char* raised;  // nullptr: nothing
  };
  const Case cases[] = {
      {"all well", false, false, LockAfter::Always, "12L", nullptr},
      {"all well, lock on failure only", false, false, LockAfter::Failure, "12", nullptr},
      {"first fails", true, false, LockAfter::Failure, "12L", "first"},
      {"second fails", false, true, LockAfter::Always, "12L", "second"},
      {"both fail: the first is raised", true, true, LockAfter::Always, "12L", "first"},
  };
  for (const Case& c : cases) {
    std::string trace;
    const auto run = [&] {
      RunStepsThenLock(
          {[&] {
             trace += "1";
             if (c.firstThrows) throw std::runtime_error("first");
           },
           {},
           [&] {
             trace += "2";
             if (c.secondThrows) throw std::logic_error("second");
           }},
          [&] { trace += "L"; }, c.when);
    };
    if (c.raised) {
      try {
        run();
        ADD_FAILURE() << c.what << ": nothing raised";
      } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), c.raised) << c.what;
      }
    } else {
      EXPECT_NO_THROW(run()) << c.what;
    }
    EXPECT_EQ(trace, c.trace) << c.what;
  }
}

}  // namespace
}  // namespace orbeta
