/*
 * Every step is attempted even when an earlier one throws, so the lock decision always sees
 * whether any step failed.
 */
#include "app/steps_then_lock.h"

#include <exception>

namespace orbeta {

void RunStepsThenLock(std::initializer_list<std::function<void()>> steps, const std::function<void()>& lock,
                      LockAfter when) {
  std::exception_ptr failure;
  for (const std::function<void()>& step : steps) {
    try {
      if (step) step();
    } catch (...) {
      // Only the first exception is kept, and later ones are swallowed.
      if (!failure) failure = std::current_exception();
    }
  }
  if (lock && (failure || when == LockAfter::Always)) lock();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace orbeta
