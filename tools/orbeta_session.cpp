// orbeta-session: the kiosk as a whole session. Starts the kiosk beside this program (else
// "orbeta" on PATH) with this program's arguments, starts it again when it dies, waiting longer
// after each quick failure, and ends when the kiosk ends cleanly. Never runs a shell.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/paths.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

volatile sig_atomic_t stopRequested = 0;
volatile pid_t kiosk = -1;

void Stop(int) {
  stopRequested = 1;
  if (kiosk > 0) ::kill(kiosk, SIGTERM);
}

std::string KioskProgram() {
  const std::string beside = orbeta::JoinPath(orbeta::ProgramDirectory(), "orbeta");
  return ::access(beside.c_str(), X_OK) == 0 ? beside : "orbeta";
}

// The kiosk's wait status, or -1 when it could not be started.
int RunKiosk(std::vector<std::string> argv) {
  std::vector<char*> args;
  for (std::string& arg : argv) args.push_back(arg.data());
  args.push_back(nullptr);
  pid_t pid = -1;
  if (::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
  kiosk = pid;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  kiosk = -1;
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  struct sigaction action {};
  action.sa_handler = Stop;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGHUP, &action, nullptr);

  std::vector<std::string> command{KioskProgram()};
  command.insert(command.end(), argv + 1, argv + argc);
  auto delay = 1s;
  while (!stopRequested) {
    const auto started = std::chrono::steady_clock::now();
    const int status = RunKiosk(command);
    if (status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) return 0;
    if (stopRequested) break;
    std::fprintf(stderr, "orbeta-session: the kiosk ended (status %d); starting it again\n", status);
    // A kiosk that ran a while before it died starts again at once; quick failures wait longer.
    delay = std::chrono::steady_clock::now() - started > 60s ? 1s : std::min<std::chrono::seconds>(delay * 2, 30s);
    for (auto waited = 0ms; waited < delay && !stopRequested; waited += 100ms) std::this_thread::sleep_for(100ms);
  }
  return 0;
}
