// The visitor sessions of the visitor benchmark (visitor_bench.py starts this program): the
// kiosk's main window, made as the kiosk program makes it on the configuration of WINDIR,
// goes through N visitor sessions. Each session opens three listed sites of the demo, a
// pop-up from the news site's link, stays on it for --stay-ms, then returns home as after a
// visitor left (fresh session, pop-ups closed). Prints one line per return home ("home MS") and, after the sessions named
// by --report, the PSS and USS of this process and all its descendants, and the USS of this
// process alone, the kiosk's side of the engine included ("pss SESSION KB KB KB"); a
// site that did not come within 30 s is told ("dropped SESSION ADDRESS ON-SCREEN STATE STATUS")
// and asked for once more.
#include <gtkmm.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/settings.h"
#include "ui/error_report.h"
#include "browser/kiosk_app.h"
#include "browser/main_window.h"
#include "platform/paths.h"

namespace {

using Clock = std::chrono::steady_clock;

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(60)) {
  const auto deadline = Clock::now() + limit;
  while (!done() && Clock::now() < deadline) {
    while (Gtk::Main::events_pending()) Gtk::Main::iteration(false);
    if (!done()) g_usleep(500);
  }
  return done();
}

// ppid of every process.
std::map<int, std::vector<int>> Children() {
  std::map<int, std::vector<int>> kids;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream file(entry.path() / "stat");
    std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(stat.substr(close + 2));
    std::string state;
    int ppid = 0;
    if (fields >> state >> ppid) kids[ppid].push_back(std::stoi(name));
  }
  return kids;
}

// The web processes of this program still running.
int WebProcesses() {
  const auto kids = Children();
  const auto found = kids.find(getpid());
  if (found == kids.end()) return 0;
  int count = 0;
  for (int pid : found->second) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    if (std::getline(comm, name) && name.rfind("WebKitWebProces", 0) == 0) ++count;
  }
  return count;
}

// PSS and USS (the private pages, which other programs mapping the same libraries do not
// change) of one process, in kB.
struct Memory {
  long pss = 0, uss = 0;
};

Memory MemoryOf(int pid) {
  Memory memory;
  std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
  for (std::string line; std::getline(rollup, line);) {
    const auto value = [&] { return std::stol(line.substr(line.find(':') + 1)); };
    if (line.rfind("Pss:", 0) == 0) memory.pss = value();
    if (line.rfind("Private_Clean:", 0) == 0 || line.rfind("Private_Dirty:", 0) == 0) memory.uss += value();
  }
  return memory;
}

Memory TreeMemory() {
  const auto kids = Children();
  Memory total;
  std::vector<int> todo{getpid()};
  while (!todo.empty()) {
    const int pid = todo.back();
    todo.pop_back();
    const Memory one = MemoryOf(pid);
    total.pss += one.pss;
    total.uss += one.uss;
    if (auto found = kids.find(pid); found != kids.end())
      todo.insert(todo.end(), found->second.begin(), found->second.end());
  }
  return total;
}

std::map<std::string, std::string> ReadPorts(const std::string& file) {
  std::map<std::string, std::string> urls;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    if (const auto equals = line.find('='); equals != std::string::npos)
      urls[line.substr(0, equals)] = "http://127.0.0.1:" + line.substr(equals + 1) + "/";
  return urls;
}

bool Loaded(orbeta::browser::WebEngine& engine, const std::string& address) {
  return engine.Location() == address && !engine.IsLoading();
}

}  // namespace

int main(int argc, char** argv) {
  int sessions = 1000;
  int stayMs = 0;
  std::string portFile;
  std::set<int> report{1, 10, 100, 1000};
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    if (name == "--sessions") sessions = std::stoi(argv[i + 1]);
    if (name == "--stay-ms") stayMs = std::stoi(argv[i + 1]);
    if (name == "--ports") portFile = argv[i + 1];
  }
  report.insert(sessions);
  ::setenv("GDK_BACKEND", "x11", 1);
  orbeta::SettingsFile = orbeta::GetSettingsFile();
  int noArgs = 1;
  Gtk::Main kit(noArgs, argv);
  orbeta::InstallErrorHandler();
  const auto urls = ReadPorts(portFile);
  const std::string home = urls.at("home");
  const std::vector<std::string> sites{urls.at("library"), urls.at("museum"), urls.at("news")};

  orbeta::KioskApp app({});
  const std::unique_ptr<orbeta::TMainForm> window = app.OpenMainWindow();
  window->show();
  if (!PumpUntil([&] { return Loaded(window->Browser(), home); })) {
    std::fprintf(stderr, "visitor_bench: the home page did not come\n");
    return 1;
  }
  for (int session = 1; session <= sessions; ++session) {
    for (const std::string& site : sites) {
      // A navigation that the kiosk dropped is told and asked once more.
      for (int attempt = 1;; ++attempt) {
        window->PendingUrl = site;
        window->NavigateTo();
        if (PumpUntil([&] { return Loaded(window->Browser(), site); }, std::chrono::seconds(attempt == 1 ? 30 : 60)))
          break;
        std::printf("dropped %d %s %s %s %s\n", session, site.c_str(), window->Browser().Location().c_str(),
                    window->Browser().IsLoading() ? "loading" : "loaded", window->StatusText().c_str());
        if (attempt == 2) {
          std::fprintf(stderr, "visitor_bench: %s did not load in session %d\n", site.c_str(), session);
          return 1;
        }
      }
    }
    window->Browser().RunScript("document.querySelector('a[target=_blank]').click(); 1", nullptr);
    const std::string article = urls.at("news") + "article.html";
    if (!PumpUntil([&] { return window->Popups().size() == 1 && Loaded(window->Popups()[0]->TWB(), article); })) {
      std::fprintf(stderr, "visitor_bench: no pop-up in session %d\n", session);
      return 1;
    }
    PumpUntil([] { return false; }, std::chrono::milliseconds(stayMs));
    const auto left = Clock::now();
    window->ReturnHomeForInactivity();
    if (!PumpUntil([&] { return window->Popups().empty() && Loaded(window->Browser(), home); })) {
      std::fprintf(stderr, "visitor_bench: no return home in session %d\n", session);
      return 1;
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - left).count();
    std::printf("home %.1f\n", ms);
    if (report.count(session)) {
      // Measured once the last visitor's web process has gone and the closed pop-up with it.
      PumpUntil([] { return WebProcesses() <= 1; }, std::chrono::seconds(15));
      PumpUntil([] { return false; }, std::chrono::milliseconds(orbeta::PopupManager::kClosedLifeMs + 500));
      const Memory memory = TreeMemory();
      std::printf("pss %d %ld %ld %ld\n", session, memory.pss, memory.uss, MemoryOf(getpid()).uss);
    }
    std::fflush(stdout);
  }
  return 0;
}
