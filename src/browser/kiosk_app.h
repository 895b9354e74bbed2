// The kiosk's start-up: the program's folder, the proxy, the dictionary and the settings, the
// desktop lock, the lists, then the main window filled from them and sent to its home page.
// A start-up that fails part-way is reported and leaves the window locked.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace orbeta {

class TMainForm;

class KioskApp {
 public:
  // `args` is the command line without the program.
  explicit KioskApp(std::vector<std::string> args);

  // The main window, started; its `quitRequested` says the settings file was missing.
  std::unique_ptr<TMainForm> OpenMainWindow();

 private:
  void StartUp(TMainForm& window);

  std::vector<std::string> args_;
};

}  // namespace orbeta
