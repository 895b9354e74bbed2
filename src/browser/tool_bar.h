// The tool bar bands over the browser: the command buttons with the logo at their end, and
// below them the address bar and the link bar's five buttons. The logo turns while a page
// loads; the address bar keeps the addresses the visitor typed.
#pragma once

#include <gtkmm.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/settings.h"
#include "app/window_layout.h"

namespace orbeta {

class Commands;

// What the tool bar asks of the window it stands in, besides its commands.
struct ToolBarHooks {
  // A press on the logo: true when it was taken.
  std::function<bool(GdkEventButton* event)> logoPress;
  // The visitor edited the address bar: its text is the address the next command takes.
  std::function<void(const std::string& address)> addressEdited;
  // The address bar's address opens: confirmed, or chosen from the list.
  std::function<void(const std::string& address)> openAddress;
  // A click on the Tools button itself (its arrow shows the Tools menu).
  std::function<void()> toolsClick;
  // The Language button's menu is about to show: it is filled now.
  std::function<void()> languageMenuOpening;
};

class ToolBar {
 public:
  explicit ToolBar(ToolBarHooks hooks);
  // The logo stops turning.
  ~ToolBar();
  ToolBar(const ToolBar&) = delete;
  ToolBar& operator=(const ToolBar&) = delete;

  // The bands the window packs above the browser.
  Gtk::Box& Bands() { return coolBar_; }
  // The command buttons and the link bar's buttons run the window's commands of their names
  // ("back", "forward", "stop", "refresh", "home", "print", "mail", "zoomout", "zoomin",
  // LinkCommand), and are off
  // while their command is.
  void BindCommands(Commands& commands);
  // The menus of the Tools, Language and Launch buttons; the window owns them.
  void AttachMenus(Gtk::Menu& tools, Gtk::Menu& languages, Gtk::Menu& launch);

  // The buttons' images, the link images and the logo's frames from the program's pictures.
  void LoadImages();
  // Other frames for the logo; the first shows.
  void SetLogoFrames(std::vector<Glib::RefPtr<Gdk::Pixbuf>> frames);
  // The logo turns from the start of a page load to its end.
  void StartLogo();
  void StopLogo();

  // The window's layout for the bands: the buttons shown and their width, the link buttons.
  void ApplyLayout(const WindowLayout& layout);
  // Captions and hints; the link buttons' come from `links`.
  void ApplyInterfaceTexts(const std::array<URL_Button, 5>& links);
  // The Tools button shows only while the kiosk is unlocked.
  void ApplyLockState(bool unlocked) { toolsBtn_.set_visible(unlocked); }
  // The captions the link buttons carry now.
  const std::array<std::string, 5>& LinkCaptions() const { return linkCaptions_; }

  Gtk::MenuToolButton& LanguageButton() { return languageBtn_; }
  Glib::ustring HomeCaption() const { return homeBtn_.get_label(); }
  Gtk::ToolButton& ZoomOutButton() { return zoomOutBtn_; }
  Gtk::ToolButton& ZoomInButton() { return zoomInBtn_; }

  // ---- The address bar ----
  void ShowAddress(const std::string& address);
  void ForgetTypedAddresses();
  Glib::ustring AddressText();
  Gtk::ComboBoxText& AddressBar() { return urls_; }
  // The address bar's list, the latest first.
  std::vector<Glib::ustring> TypedAddresses() const;

 private:
  void BuildToolBar();
  void BuildAddressAndLinks();
  void AddressActivate();
  void RememberTypedAddress(const Glib::ustring& address);
  void WriteAddressToShow();

  ToolBarHooks hooks_;
  Commands* commands_ = nullptr;
  Gtk::Box coolBar_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Box band1_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Toolbar toolBar1_;
  Gtk::ToolButton backBtn_, forwardBtn_, stopBtn_, refreshBtn_, homeBtn_, printBtn_, mailBtn_;
  Gtk::MenuToolButton languageBtn_, toolsBtn_, launchBtn_;
  Gtk::ToolButton logoutBtn_;
  Gtk::ToolButton zoomOutBtn_, zoomInBtn_;
  Gtk::EventBox panel1_;
  Gtk::Image anim_;
  Gtk::Box band2_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Label addressBandText_, linkBandText_;
  Gtk::ComboBoxText urls_{true};
  Gtk::Toolbar toolLinks_;
  std::array<Gtk::ToolButton, 5> linkButtons_;
  Gtk::Menu* launchMenu_ = nullptr;

  std::vector<Glib::RefPtr<Gdk::Pixbuf>> logoFrames_, linkImages_;
  int logoFrame_ = 0;
  sigc::connection logoTimer_;
  std::array<std::string, 5> linkCaptions_;

  bool showingAddress_ = false;                 // the program writes the address bar: no edit of the visitor's
  bool addressEdited_ = false;                  // the visitor changed the address bar since it was written
  std::optional<Glib::ustring> addressToShow_;  // a page's address, until the bar is on screen
};

}  // namespace orbeta
