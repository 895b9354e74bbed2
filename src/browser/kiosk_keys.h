// The keys and gestures the kiosk answers itself: the desktop lock's key reports from anywhere
// in the session, the main window's key preview (a Windows key, Alt with an arrow) and the
// logo's unlocking gestures.
#pragma once

#include <gtkmm.h>

#include <cstdint>
#include <functional>

namespace orbeta {

// What the keys ask of the main window.
struct KioskKeyHooks {
  std::function<bool()> unlocked;
  std::function<bool()> backEnabled, forwardEnabled;
  std::function<void()> back, forward, home, stop, refresh;
  std::function<void(int index)> link;  // a link button, counted from 0
  std::function<void()> restartReturnHome;
  std::function<void()> unlock;          // the logo's hot key: administration mode at once
  std::function<void()> passwordDialog;  // the logo's double click
};

class KioskKeys {
 public:
  explicit KioskKeys(KioskKeyHooks hooks) : hooks_(std::move(hooks)) {}

  // A key the desktop lock reported.
  void OnLockKeyDown(std::uint16_t key);
  // A key typed into `window`, before the window's own handling: true when answered here.
  bool OnKeyPreview(Gtk::Widget& window, const GdkEventKey& event);
  // A press on the logo: true when it was an unlocking gesture.
  bool OnLogoButtonPress(const GdkEventButton& event);

 private:
  void Back();
  void Forward();

  KioskKeyHooks hooks_;
};

}  // namespace orbeta
