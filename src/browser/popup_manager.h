// The main window's open pop-up windows: they lie in the overlay layer over its controls, the
// latest activated on top, and the one activated last has the active browser until the main
// browser takes the focus again.
#pragma once

#include <gtkmm.h>

#include <memory>
#include <vector>

#include "browser/web_engine.h"

namespace orbeta {

class PopupHost;
class TFIEPopup;

class PopupManager : public sigc::trackable {
 public:
  // How long a closed pop-up lives on, hidden (see Closed).
  static constexpr unsigned kClosedLifeMs = 3000;

  // `layer` holds the main window's controls, `mainBrowser` among them; `host` is the pop-ups' owner.
  PopupManager(Gtk::Overlay& layer, browser::WebEngine& mainBrowser, PopupHost& host);
  ~PopupManager();
  PopupManager(const PopupManager&) = delete;
  PopupManager& operator=(const PopupManager&) = delete;

  // A hidden pop-up over the main browser's top left corner; its browser is the active one.
  TFIEPopup& Create();
  void Activated(TFIEPopup& popup);
  // The pop-up may be inside a handler of its own browser, and its page may still be running
  // the script that closed it (further windows, a report): it is hidden now and destroyed a
  // little later.
  void Closed(TFIEPopup& popup);
  // Closes the pop-up windows from the topmost down.
  void CloseAll();

  // The open pop-ups, in the order they were created.
  std::vector<TFIEPopup*> Open() const;
  // The open pop-up whose browser is the active one; null when it is the main browser.
  TFIEPopup* Active() const;
  browser::WebEngine& ActiveBrowser() const { return *activeBrowser_; }
  void MainBrowserActivated() { activeBrowser_ = &mainBrowser_; }

 private:
  void Destroy(const TFIEPopup* popup);

  Gtk::Overlay& layer_;
  browser::WebEngine& mainBrowser_;
  PopupHost& host_;
  std::vector<std::unique_ptr<TFIEPopup>> popups_;
  browser::WebEngine* activeBrowser_ = &mainBrowser_;
};

}  // namespace orbeta
