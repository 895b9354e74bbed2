// A screen without anybody in front of it (the demo on Xvfb) shows what the kiosk looks like:
// once the home page has loaded, the whole screen goes into the file ORBETA_SCREENSHOT names,
// and the kiosk closes.
#pragma once

#include <gtkmm.h>

#include <functional>

namespace orbeta {

class DemoScreenshot {
 public:
  // `window` is on the screen taken; `close` closes the kiosk once the file is written.
  DemoScreenshot(Gtk::Window& window, std::function<void()> close) : window_(window), close_(std::move(close)) {}
  // The timer would outlive the fields it uses.
  ~DemoScreenshot() { screenshot_.disconnect(); }
  DemoScreenshot(const DemoScreenshot&) = delete;
  DemoScreenshot& operator=(const DemoScreenshot&) = delete;

  // A page has loaded: after the first, the screen is taken once the page has shown.
  void PageLoaded();

 private:
  Gtk::Window& window_;
  std::function<void()> close_;
  sigc::connection screenshot_;
  bool screenshotTaken_ = false;
};

}  // namespace orbeta
