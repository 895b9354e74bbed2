// The kiosk's rule for every change of its state: every step runs, whatever the steps before it
// throw; then the lock state is applied; then the first failure goes on to the caller. So a
// failed settings load, dialog or list reload never leaves the kiosk half unlocked.
#pragma once

#include <functional>
#include <initializer_list>

namespace orbeta {

// Whether the lock runs after every run of the steps, or only after one that failed (when the
// last step applies the lock state itself).
enum class LockAfter { Always, Failure };

// Runs `steps` in order (an empty function is skipped), then `lock` as `when` says, then
// rethrows the first exception a step threw. An exception of `lock` itself goes on at once.
void RunStepsThenLock(std::initializer_list<std::function<void()>> steps, const std::function<void()>& lock,
                      LockAfter when = LockAfter::Always);

}  // namespace orbeta
