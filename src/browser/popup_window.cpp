#include "browser/popup_window.h"

#include <algorithm>

#include "app/admin_password.h"
#include "app/kiosk_status.h"
#include "app/settings.h"
#include "app/window_messages.h"
#include "browser/page_recovery.h"
#include "lists/site_list.h"
#include "navigation/navigation_filter.h"
#include "navigation/visit_log.h"
#include "platform/codepage.h"
#include "platform/event_log.h"

namespace orbeta {
namespace {

// The window's frame around the page: borders and title bar, as a page's size excludes them.
constexpr int kFrameWidth = 10, kFrameHeight = 35;

browser::WebEngine::Options PopupEngineOptions(PopupHost& owner) {
  browser::WebEngine::Options options;
  options.openedBy = &owner.MainBrowser();
  options.downloadFolder = owner.MainBrowser().DownloadFolder();
  return options;
}

}  // namespace

TFIEPopup::TFIEPopup(PopupHost& owner) : owner_(owner), twb_(PopupEngineOptions(owner)) {
  set_name(kClassName);
  set_halign(Gtk::ALIGN_START);
  set_valign(Gtk::ALIGN_START);
  set_size_request(kWidth, kHeight);
  set_no_show_all();
  closeBox_.set_label("\u00D7");
  closeBox_.set_relief(Gtk::RELIEF_NONE);
  closeBox_.signal_clicked().connect(sigc::mem_fun(*this, &TFIEPopup::Close));
  caption_.set_xalign(0);
  caption_.set_ellipsize(Pango::ELLIPSIZE_END);
  titleBar_.pack_start(caption_, Gtk::PACK_EXPAND_WIDGET, 6);
  titleBar_.pack_end(closeBox_, Gtk::PACK_SHRINK);
  titleArea_.add(titleBar_);
  box_.pack_start(titleArea_, Gtk::PACK_SHRINK);
  box_.pack_start(twb_.Widget(), Gtk::PACK_EXPAND_WIDGET);
  frame_.set_shadow_type(Gtk::SHADOW_OUT);
  frame_.add(box_);
  add(frame_);
  frame_.show_all();
  twb_.SetLocked(!IsUnlocked());
  signal_button_press_event().connect(
      [this](GdkEventButton*) {
        Activate();
        return false;
      },
      false);
  twb_.FocusIn = [this] { Activate(); };
  ConnectBrowser();
  ConnectTitleDrag();
}

void TFIEPopup::ConnectTitleDrag() {
  titleArea_.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::BUTTON1_MOTION_MASK);
  titleArea_.signal_button_press_event().connect([this](GdkEventButton* event) {
    if (event->button != 1 || event->type != GDK_BUTTON_PRESS) return false;
    drag_ = {true, event->x_root, event->y_root, get_margin_start(), get_margin_top()};
    return false;  // the window is activated as well
  });
  titleArea_.signal_motion_notify_event().connect([this](GdkEventMotion* event) {
    if (!drag_.active) return false;
    MoveTo(drag_.left + static_cast<int>(event->x_root - drag_.pointerX),
           drag_.top + static_cast<int>(event->y_root - drag_.pointerY));
    return true;
  });
  titleArea_.signal_button_release_event().connect([this](GdkEventButton*) {
    drag_.active = false;
    return false;
  });
}

void TFIEPopup::MoveTo(int left, int top) {
  set_margin_start(std::max(0, left));
  set_margin_top(std::max(0, top));
}

void TFIEPopup::ConnectBrowser() {
  twb_.BeforeNavigate = [this](const std::string& address, const std::string&, bool& cancel) {
    OnBeforeNavigate(address, cancel);
  };
  twb_.NavigateComplete = [this] { OnNavigateComplete(); };
  // Its web process is the main browser's: when it ends, the main window starts afresh.
  browser::RecoverPopupPages(twb_, [this] { Close(); });
  browser::RefuseUntrustedPages(twb_, owner_.PopupNavigationContext(), [this] { owner_.RepaintStatusIcon(); });
  twb_.WindowSetBounds = [this](int x, int y, int width, int height) { OnSetBounds(x, y, width, height); };
  twb_.TitleChange = [this](const std::string& title) {
    PendingSite.Name = title;
    caption_.set_text(Cp1252ToUtf8(Settings.ApplicationName + " - " + title));
  };
  twb_.StatusTextChange = [this](const std::string& text) { owner_.SetStatusText(text, false); };
  // The page's further windows open in the main browser, and this window goes.
  twb_.NewWindow = [this](const std::string& address, bool& cancel) -> browser::WebEngine* {
    cancel = true;
    owner_.OpenInMainBrowser(address);
    Close();
    return nullptr;
  };
  twb_.WindowClosing = [this](bool&) { Close(); };
  twb_.ContextMenu = [this](int, int, bool& cancel) {
    cancel = true;
    owner_.PopupMenuAtPointer();
  };
}

void TFIEPopup::OnBeforeNavigate(const std::string& address, bool& cancel) {
  if (closing_) {
    cancel = true;
    return;
  }
  const NavigationDecision decision = FilterPopupNavigation(owner_.PopupNavigationContext(), address, JavaScriptFlag);
  cancel = CancelsNavigation(decision);
  if (decision == ndRefuseItem || decision == ndRefuseSite) {
    ++refusalCount;
    LogEvent("refused in a pop-up " + address + ": " + owner_.StatusText());
  }
  owner_.RepaintStatusIcon();
  // A window whose first page is refused would stay an invisible window to the end: it goes.
  if (decision == ndClosePopup || (cancel && !shown_)) Close();
}

void TFIEPopup::OnNavigateComplete() {
  if (shown_ || closing_) return;
  shown_ = true;
  show();
  Activate();
}

// A page gives the size of its page area; the window adds its frame. Only what the page
// changed is applied: a page that sets the size alone leaves the window where it is.
void TFIEPopup::OnSetBounds(int x, int y, int width, int height) {
  MoveTo(x != pageBounds_.x ? x : get_margin_start(), y != pageBounds_.y ? y : get_margin_top());
  int windowWidth = 0, windowHeight = 0;
  get_size_request(windowWidth, windowHeight);
  if (width > 0 && width != pageBounds_.width) windowWidth = width + kFrameWidth;
  if (height > 0 && height != pageBounds_.height) windowHeight = height + kFrameHeight;
  set_size_request(windowWidth, windowHeight);
  pageBounds_ = {x, y, width, height};
}

void TFIEPopup::Activate() {
  if (closing_) return;
  owner_.PopupActivated(*this);
}

void TFIEPopup::Close() {
  if (closing_) return;
  closing_ = true;
  hide();
  // A page in the middle of its dialogs goes now, not when the window is destroyed: it shares
  // its web process with the main browser, which may be about to go home. Other pages may
  // finish what their script is doing (a report, further windows).
  if (twb_.PageHadDialogs()) twb_.LeavePage();
  twb_.WindowClosed();
  owner_.PopupClosed(*this);
}

bool TFIEPopup::ScreenSaverRequest() {
  if (!Settings.ReturnHome || AdminMode || Settings.SecurityOff) return false;
  owner_.ReturnHomeForInactivity();
  ++visitCount;
  return true;
}

}  // namespace orbeta
