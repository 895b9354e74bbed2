#include "kiosk/user_processes.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace orbeta {
namespace fs = std::filesystem;
namespace {

// The real user id on the "Uid:" line of /proc/PID/status; -1 when the process went or has
// ended and waits for its parent (a zombie runs nothing).
long RealUidOf(const fs::path& status) {
  std::ifstream in(status);
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("State:") && line.find("Z (zombie)") != std::string::npos) return -1;
    if (!line.starts_with("Uid:")) continue;
    std::istringstream fields(line.substr(4));
    long uid = -1;
    fields >> uid;
    return uid;
  }
  return -1;
}

void SignalAll(const std::vector<pid_t>& pids, int signal) {
  for (pid_t pid : pids) ::kill(pid, signal);
}

bool NoneLeft(uid_t uid, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!ProcessesOfUser(uid).empty()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

}  // namespace

std::vector<pid_t> ProcessesOfUser(uid_t uid) {
  std::vector<pid_t> pids;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    if (RealUidOf(entry.path() / "status") == static_cast<long>(uid)) pids.push_back(std::stoi(name));
  }
  return pids;
}

bool EndProcessesOfUser(uid_t uid, std::chrono::milliseconds grace) {
  // Processes may start while others end (a session manager starting a client again): each
  // round signals those that are there.
  SignalAll(ProcessesOfUser(uid), SIGTERM);
  if (NoneLeft(uid, grace)) return true;
  for (int round = 0; round < 3; ++round) {
    SignalAll(ProcessesOfUser(uid), SIGKILL);
    if (NoneLeft(uid, grace / 3)) return true;
  }
  return false;
}

}  // namespace orbeta
