// A page's new window. It lives inside the main window as a child window (it moves with the
// kiosk and never reaches the desktop), runs its own copy of the navigation filter, reports its
// status text to its host, and closes when its page closes it, asks for yet another window, or
// the kiosk goes home.
#pragma once

#include <gtkmm.h>

#include <string>

#include "browser/web_engine.h"

namespace orbeta {

class NavigationContext;
class TFIEPopup;

// What a pop-up window asks of the window it lies in.
class PopupHost {
 public:
  virtual ~PopupHost() = default;
  // The kiosk's own browser: a pop-up's page is opened by it and downloads into its folder.
  virtual browser::WebEngine& MainBrowser() = 0;
  // The navigation state and checks the pop-up's filter shares with the main window.
  virtual NavigationContext& PopupNavigationContext() = 0;
  virtual void SetStatusText(const std::string& text, bool refresh) = 0;
  virtual const std::string& StatusText() const = 0;
  virtual void RepaintStatusIcon() = 0;
  // A pop-up page's further window opens in the main browser.
  virtual void OpenInMainBrowser(const std::string& address) = 0;
  // The page's context menu is refused; the kiosk's menu opens at the pointer instead.
  virtual void PopupMenuAtPointer() = 0;
  // The visitor has gone: the next one starts on the home page with a fresh session.
  virtual void ReturnHomeForInactivity() = 0;
  // The pop-up took the focus, or it was closed and goes a little later (see PopupManager::Closed).
  virtual void PopupActivated(TFIEPopup& popup) = 0;
  virtual void PopupClosed(TFIEPopup& popup) = 0;
};

class TFIEPopup : public Gtk::EventBox {
 public:
  // How the pop-up windows are told from the main window's other children.
  static constexpr const char* kClassName = "TFIEPopup";
  static constexpr int kWidth = 832, kHeight = 689;

  explicit TFIEPopup(PopupHost& owner);

  browser::WebEngine& TWB() { return twb_; }
  bool JavaScriptFlag = false;

  // Hides the window at once; it is destroyed a little later (see PopupManager::Closed).
  void Close();
  bool Closing() const { return closing_; }
  // The screen saver would start while this window is active: true when it was dropped.
  bool ScreenSaverRequest();

  std::string Caption() const { return caption_.get_text(); }

 private:
  void ConnectBrowser();
  void OnBeforeNavigate(const std::string& address, bool& cancel);
  void OnNavigateComplete();
  void OnSetBounds(int x, int y, int width, int height);
  void Activate();
  // Its position in the main window (left and top margins), never above or left of it.
  void MoveTo(int left, int top);
  void ConnectTitleDrag();

  PopupHost& owner_;
  Gtk::Frame frame_;
  Gtk::Box box_{Gtk::ORIENTATION_VERTICAL};
  Gtk::EventBox titleArea_;  // takes the pointer for dragging the window by its title
  Gtk::Box titleBar_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Label caption_{"Orbeta Navigateur"};
  Gtk::Button closeBox_;
  browser::WebEngine twb_;
  GdkRectangle pageBounds_{};  // the last position and size the page asked for
  bool shown_ = false;
  bool closing_ = false;
  struct Drag {
    bool active = false;
    double pointerX = 0, pointerY = 0;  // on the screen, where the drag began
    int left = 0, top = 0;              // the window's position then
  } drag_;
};

}  // namespace orbeta
