// The Print command: a 5-second notice to the visitor, then the page goes to the printer
// without a dialog; and the notice window the kiosk shows the visitor over its main window.
#pragma once

#include <gtkmm.h>

#include <functional>
#include <memory>
#include <string>

#include "browser/web_engine.h"

namespace orbeta {

class PrintNotice {
 public:
  // `enablePrint` turns the Print button on and off.
  PrintNotice(Gtk::Window& owner, browser::WebEngine& browser, std::function<void(bool enabled)> enablePrint);
  // The delay timer would outlive the fields it uses.
  ~PrintNotice() { stm_.disconnect(); }
  PrintNotice(const PrintNotice&) = delete;
  PrintNotice& operator=(const PrintNotice&) = delete;

  // Waits out the notice, then prints; a Print while one waits prints nothing more.
  void Print();
  void ShowUserMessage(const std::string& text);
  void HideUserMessage() { userMessage_.reset(); }

 private:
  Gtk::Window& owner_;
  browser::WebEngine& wb_;
  std::function<void(bool enabled)> enablePrint_;
  sigc::connection stm_;
  bool printDelayElapsed_ = false;
  bool printWaiting_ = false;
  std::unique_ptr<Gtk::Window> userMessage_;
};

}  // namespace orbeta
