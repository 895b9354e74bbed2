// The processes a user runs, as /proc shows them: whether a user is logged in before their
// account is taken away, and the end of their session when an administrator asks for it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <vector>

namespace orbeta {

// The processes whose real user is `uid`.
std::vector<pid_t> ProcessesOfUser(uid_t uid);

// Sends SIGTERM to every process of the user, then SIGKILL to those still there after
// `grace`; true once none is left (within `grace` again after the SIGKILL).
bool EndProcessesOfUser(uid_t uid, std::chrono::milliseconds grace = std::chrono::seconds(5));

}  // namespace orbeta
