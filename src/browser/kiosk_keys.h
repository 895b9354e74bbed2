// The keys and gestures the kiosk answers itself: the desktop lock's key reports from anywhere
// in the session, the main window's key preview (a Windows key, Alt with an arrow) and the
// logo's unlocking gestures.
#pragma once

#include <gtkmm.h>

#include <cstdint>
#include <functional>

namespace orbeta {

class Commands;

// What the keys ask of the main window, besides its commands.
struct KioskKeyHooks {
  std::function<bool()> unlocked;
  std::function<void()> restartReturnHome;
  std::function<void()> unlock;          // the logo's hot key: administration mode at once
  std::function<void()> passwordDialog;  // the logo's double click
};

class KioskKeys {
 public:
  // The navigation keys run the window's `commands` ("back", "home", LinkCommand, ...) as their
  // buttons would: nothing while a command is off.
  KioskKeys(KioskKeyHooks hooks, Commands& commands) : hooks_(std::move(hooks)), commands_(commands) {}

  // A key the desktop lock reported.
  void OnLockKeyDown(std::uint16_t key);
  // A key typed into `window`, before the window's own handling: true when answered here.
  bool OnKeyPreview(Gtk::Widget& window, const GdkEventKey& event);
  // A press on the logo: true when it was an unlocking gesture.
  bool OnLogoButtonPress(const GdkEventButton& event);

 private:
  KioskKeyHooks hooks_;
  Commands& commands_;
};

}  // namespace orbeta
