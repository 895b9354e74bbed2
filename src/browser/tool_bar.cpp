/*
 * Builds the two bands of the tool bar and ties them to the window through ToolBarHooks and to
 * named commands through Commands. The constructor builds the widgets; the window then calls
 * BindCommands, AttachMenus, LoadImages, ApplyLayout and ApplyInterfaceTexts. ApplyLayout switches
 * link commands only once BindCommands has stored commands_. In the address bar, showingAddress_
 * keeps the program's own writes from counting as the visitor's edits, addressEdited_ protects the
 * text a visitor types, and addressToShow_ holds a page's address until the bar is on screen. The
 * logo cycles its frames on a timer between StartLogo and StopLogo.
 */
#include "browser/tool_bar.h"

#include <algorithm>
#include <utility>

#include "browser/commands.h"
#include "ui/picture_resources.h"
#include "kiosk/launcher.h"
#include "language/dictionary.h"
#include "platform/codepage.h"
#include "ui/captions.h"

namespace orbeta {
namespace {

// GTK takes UTF-8; the kiosk's texts are Windows-1252.
Glib::ustring U(const std::string& text) { return Cp1252ToUtf8(text); }

void SetToolButton(Gtk::ToolButton& button, const Glib::ustring& caption, const Glib::ustring& hint) {
  button.set_label(caption);
  button.set_tooltip_text(hint);
}

}  // namespace

ToolBar::ToolBar(ToolBarHooks hooks) : hooks_(std::move(hooks)) {
  BuildToolBar();
  BuildAddressAndLinks();
}

ToolBar::~ToolBar() { logoTimer_.disconnect(); }

void ToolBar::BuildToolBar() {
  toolBar1_.set_toolbar_style(Gtk::TOOLBAR_BOTH);
  // The list's order is the buttons' order on the bar.
  for (Gtk::ToolItem* item : std::initializer_list<Gtk::ToolItem*>{
           &backBtn_, &forwardBtn_, &stopBtn_, &refreshBtn_, &homeBtn_, &printBtn_, &mailBtn_, &zoomOutBtn_,
           &zoomInBtn_, &languageBtn_, &toolsBtn_, &launchBtn_, &logoutBtn_})
    toolBar1_.append(*item);
  // These captions stay in every language; ApplyInterfaceTexts sets only the zoom buttons' hints
  // and names.
  zoomOutBtn_.set_label("A−");
  zoomInBtn_.set_label("A+");
  // With no_show_all, a show_all of the window leaves these hidden; only ApplyLayout's set_visible
  // shows them.
  zoomOutBtn_.set_no_show_all();
  zoomInBtn_.set_no_show_all();
  // Logging off runs straight from the button, not through a named command.
  logoutBtn_.signal_clicked().connect([] { LogindSessionLogoff().LogOff(); });
  logoutBtn_.set_no_show_all();
  band1_.pack_start(toolBar1_, Gtk::PACK_EXPAND_WIDGET);
  panel1_.override_background_color(Gdk::RGBA("black"));
  panel1_.set_size_request(39, 47);
  panel1_.add(anim_);
  // The hook's answer tells GTK whether the press was handled.
  panel1_.signal_button_press_event().connect([this](GdkEventButton* event) { return hooks_.logoPress(event); });
  band1_.pack_end(panel1_, Gtk::PACK_SHRINK);
  coolBar_.pack_start(band1_, Gtk::PACK_SHRINK);
}

void ToolBar::BindCommands(Commands& commands) {
  // Kept for ApplyLayout, which switches the link commands on and off.
  commands_ = &commands;
  struct Binding {
    Gtk::ToolButton* button;
    const char* command;
  };
  for (const Binding& b : {Binding{&backBtn_, "back"},
                           {&forwardBtn_, "forward"},
                           {&stopBtn_, "stop"},
                           {&refreshBtn_, "refresh"},
                           {&homeBtn_, "home"},
                           {&printBtn_, "print"},
                           {&mailBtn_, "mail"},
                           {&zoomOutBtn_, "zoomout"},
                           {&zoomInBtn_, "zoomin"}})
    commands.Bind(*b.button, b.command);
  // Each link button i (0 to 4) runs LinkCommand(i).
  for (int i = 0; i < 5; ++i) commands.Bind(linkButtons_[i], LinkCommand(i));
}

void ToolBar::AttachMenus(Gtk::Menu& tools, Gtk::Menu& languages, Gtk::Menu& launch) {
  // The window owns the menus; the pointer is used on every Launch click, so the menu must outlive
  // this bar.
  launchMenu_ = &launch;
  toolsBtn_.set_menu(tools);
  toolsBtn_.signal_clicked().connect([this] { hooks_.toolsClick(); });
  languageBtn_.set_menu(languages);
  // The arrow's menu is filled before it shows; a click on the button itself fills it too and pops
  // it up under the button, so both ways show a current list.
  languageBtn_.signal_show_menu().connect([this] { hooks_.languageMenuOpening(); });
  languageBtn_.signal_clicked().connect([this, &languages] {
    hooks_.languageMenuOpening();
    languages.popup_at_widget(&languageBtn_, Gdk::GRAVITY_SOUTH_WEST, Gdk::GRAVITY_NORTH_WEST, nullptr);
  });
  launchBtn_.set_menu(launch);
  launchBtn_.signal_clicked().connect(
      [this] { launchMenu_->popup_at_widget(&launchBtn_, Gdk::GRAVITY_SOUTH_WEST, Gdk::GRAVITY_NORTH_WEST, nullptr); });
}

void ToolBar::BuildAddressAndLinks() {
  urls_.signal_map().connect([this] { WriteAddressToShow(); });
  urls_.get_entry()->signal_activate().connect(sigc::mem_fun(*this, &ToolBar::AddressActivate));
  urls_.signal_changed().connect([this] {
    // The program is writing the bar itself: neither an open nor an edit.
    if (showingAddress_) return;
    // An address chosen from the list opens; edited text is the address the next command takes.
    if (urls_.get_active_row_number() >= 0) {
      AddressActivate();
    } else {
      hooks_.addressEdited(Utf8ToCp1252(urls_.get_entry()->get_text().raw()));
      addressEdited_ = true;
    }
  });
  urls_.set_size_request(392, -1);
  band2_.pack_start(addressBandText_, Gtk::PACK_SHRINK, 4);
  band2_.pack_start(urls_, Gtk::PACK_SHRINK);
  band2_.pack_start(linkBandText_, Gtk::PACK_SHRINK, 4);
  toolLinks_.set_toolbar_style(Gtk::TOOLBAR_BOTH_HORIZ);
  // Important items show their text beside the icon in the TOOLBAR_BOTH_HORIZ style.
  for (int i = 0; i < 5; ++i) {
    linkButtons_[i].set_is_important(true);
    toolLinks_.append(linkButtons_[i]);
  }
  band2_.pack_start(toolLinks_, Gtk::PACK_EXPAND_WIDGET);
  coolBar_.pack_start(band2_, Gtk::PACK_SHRINK);
}

void ToolBar::LoadImages() {
  using namespace browser;
  SetLogoFrames(CutStrip(LoadPicResource("LOGO_ANIM"), kLogoFrameWidth));
  const auto tools = CutStrip(LoadPicResource("TOOLBAR_MAIN"), kMainToolImageSize);
  struct ButtonImage {
    Gtk::ToolButton* button;
    std::size_t image;
  };
  for (const ButtonImage& b : {ButtonImage{&backBtn_, 0},
                               {&forwardBtn_, 1},
                               {&stopBtn_, 2},
                               {&refreshBtn_, 3},
                               {&homeBtn_, 4},
                               {&printBtn_, 7},
                               {&mailBtn_, 8},
                               {&languageBtn_, 10},
                               {&toolsBtn_, 11},
                               {&logoutBtn_, 13},
                               {&launchBtn_, 14}})
    if (b.image < tools.size()) {
      auto* icon = Gtk::make_managed<Gtk::Image>(tools[b.image]);
      icon->show();
      b.button->set_icon_widget(*icon);
    }
  linkImages_ = CutStrip(LoadPicResource("LINKS"), kLinkImageSize);
}

void ToolBar::SetLogoFrames(std::vector<Glib::RefPtr<Gdk::Pixbuf>> frames) {
  logoFrames_ = std::move(frames);
  // Shows the first frame and resets the counter in the same step.
  if (!logoFrames_.empty()) anim_.set(logoFrames_[logoFrame_ = 0]);
}

void ToolBar::StartLogo() {
  // A logo that is not on screen stays still: each frame would cost the window a redraw.
  if (logoFrames_.empty() || !anim_.get_mapped()) return;
  // Drops a running timer so two never advance the frames.
  logoTimer_.disconnect();
  logoTimer_ = Glib::signal_timeout().connect(
      [this] {
        // Wraps around: with 3 frames the counter runs 0, 1, 2, 0. The interval, 1000 / 15 = 66
        // ms, gives about 15 frames a second.
        logoFrame_ = (logoFrame_ + 1) % static_cast<int>(logoFrames_.size());
        anim_.set(logoFrames_[logoFrame_]);
        return true;
      },
      1000 / 15);
}

void ToolBar::StopLogo() {
  logoTimer_.disconnect();
  // Setting the image lays the window out again, even with the same picture.
  if (!logoFrames_.empty() && logoFrame_ != 0) anim_.set(logoFrames_[logoFrame_ = 0]);
}

void ToolBar::ApplyLayout(const WindowLayout& layout) {
  printBtn_.set_visible(layout.printButton);
  mailBtn_.set_visible(layout.mailButton);
  logoutBtn_.set_visible(layout.logoutButton);
  launchBtn_.set_visible(layout.launchButton);
  zoomOutBtn_.set_visible(layout.zoomButtons);
  zoomInBtn_.set_visible(layout.zoomButtons);
  // Only these seven buttons take the layout's width.
  for (Gtk::ToolItem* item : std::initializer_list<Gtk::ToolItem*>{&backBtn_, &forwardBtn_, &stopBtn_, &refreshBtn_,
                                                                   &homeBtn_, &printBtn_, &mailBtn_})
    item->set_size_request(layout.toolButtonWidth, -1);
  backBtn_.set_visible(layout.backForwardButtons);
  forwardBtn_.set_visible(layout.backForwardButtons);
  refreshBtn_.set_visible(layout.refreshButton);
  languageBtn_.set_visible(layout.languageButton);
  coolBar_.set_visible(layout.toolBar);
  for (int i = 0; i < 5; ++i) {
    const LinkButtonLayout& link = layout.linkButtons[i];
    // Before BindCommands there is no commands_, and the link's enabled state is not applied.
    if (commands_) commands_->SetEnabled(LinkCommand(i), link.enabled);
    linkButtons_[i].set_has_tooltip(link.showHint);
    // An index out of range keeps the button's old icon; the cast turns -1 into a huge size, so a
    // negative index is skipped too.
    if (static_cast<std::size_t>(link.image) < linkImages_.size())
      linkButtons_[i].set_icon_widget(*Gtk::make_managed<Gtk::Image>(linkImages_[link.image]));
  }
  // Shows the icons just set on the link buttons.
  toolLinks_.show_all();
  band2_.set_visible(layout.addressAndLinkBands);
}

void ToolBar::ApplyInterfaceTexts(const std::array<URL_Button, 5>& links) {
  struct ButtonText {
    Gtk::ToolButton* button;
    int caption, hint;
  };
  for (const ButtonText& b : {ButtonText{&backBtn_, 100, 120},
                              {&forwardBtn_, 101, 121},
                              {&stopBtn_, 102, 122},
                              {&refreshBtn_, 103, 123},
                              {&homeBtn_, 104, 124},
                              {&printBtn_, 107, 126},
                              {&mailBtn_, 108, 128},
                              {&languageBtn_, 137, 139},
                              {&toolsBtn_, 136, 138},
                              {&logoutBtn_, 762, 763},
                              {&launchBtn_, 774, 775}})
    SetToolButton(*b.button, Caption(b.caption), Caption(b.hint));
  // The zoom buttons' captions are the same in every language; their hints and names are not.
  for (const auto& [button, hint] : {std::pair{&zoomOutBtn_, 1001}, {&zoomInBtn_, 1002}}) {
    button->set_tooltip_text(Caption(hint));
    // The child's accessible name carries the spoken hint, since "A−" and "A+" say nothing.
    button->get_child()->get_accessible()->set_name(Caption(hint));
  }
  urls_.set_tooltip_text(Caption(130));
  linkBandText_.set_text(Caption(131));
  addressBandText_.set_text(Caption(132));
  for (int i = 0; i < 5; ++i) {
    // The caption is kept in Windows-1252 for LinkCaptions; the button shows it in UTF-8, with the
    // link's address as its hint.
    linkCaptions_[i] = links[i].Name;
    SetToolButton(linkButtons_[i], U(links[i].Name), U(links[i].URL));
  }
}

// ---- The address bar ----

void ToolBar::AddressActivate() {
  // The engine takes a typed host without a scheme as a web address.
  const Glib::ustring address = urls_.get_entry()->get_text();
  // Cleared, so a later page's address may overwrite the bar again.
  addressEdited_ = false;
  // Remembered before the hook opens it.
  RememberTypedAddress(address);
  hooks_.openAddress(Utf8ToCp1252(address.raw()));
}

// The visitor's typed addresses, the latest first, each once; they go with the visitor's
// session (ForgetTypedAddresses).
void ToolBar::RememberTypedAddress(const Glib::ustring& address) {
  // The list holds at most 25 addresses.
  constexpr int kMaxTypedAddresses = 25;
  if (address.empty()) return;
  // The entry's text is saved and written back afterwards, with showingAddress_ set, so the
  // changed signals these list edits raise neither open an address nor count as an edit.
  const Glib::ustring shown = urls_.get_entry()->get_text();
  const std::vector<Glib::ustring> typed = TypedAddresses();
  showingAddress_ = true;
  // A repeated address moves to the top: typed [b, a, c] and address a gives [a, b, c].
  if (const auto same = std::find(typed.begin(), typed.end(), address); same != typed.end())
    urls_.remove_text(static_cast<int>(same - typed.begin()));
  urls_.prepend(address);
  // After the prepend, 26 rows lose row 25, the oldest.
  if (urls_.get_model()->children().size() > kMaxTypedAddresses) urls_.remove_text(kMaxTypedAddresses);
  urls_.get_entry()->set_text(shown);
  showingAddress_ = false;
}

std::vector<Glib::ustring> ToolBar::TypedAddresses() const {
  std::vector<Glib::ustring> addresses;
  for (const Gtk::TreeRow& row : urls_.get_model()->children()) {
    Glib::ustring text;
    // The rows come in list order, the latest first.
    row.get_value(0, text);  // a text combo box keeps its texts in column 0
    addresses.push_back(text);
  }
  return addresses;
}

void ToolBar::ForgetTypedAddresses() {
  // Emptying the list raises changed signals that must not count as edits.
  showingAddress_ = true;
  urls_.remove_all();
  showingAddress_ = false;
}

// The address of a page, written by the program: not an edit of the visitor's. A page that
// finishes while the visitor types does not overwrite the text being typed. Writing the entry
// lays its text out and resizes the window, page after page: while the bar is not on screen,
// the address waits until it is.
void ToolBar::ShowAddress(const std::string& address) {
  // While the visitor types in the focused entry, the page's address is dropped; an earlier
  // address still waiting in addressToShow_ stays.
  if (addressEdited_ && urls_.get_entry()->has_focus()) return;
  addressEdited_ = false;
  addressToShow_ = U(address);
  // An unmapped bar waits: the map handler writes the address later.
  if (urls_.get_mapped()) WriteAddressToShow();
}

void ToolBar::WriteAddressToShow() {
  // Nothing waits, nothing is written; the exchange empties addressToShow_ before the entry is
  // written.
  if (!addressToShow_) return;
  showingAddress_ = true;
  urls_.get_entry()->set_text(*std::exchange(addressToShow_, std::nullopt));
  showingAddress_ = false;
}

// A waiting address counts as the shown one, so callers get the latest page's address even before
// the bar is on screen.
Glib::ustring ToolBar::AddressText() { return addressToShow_ ? *addressToShow_ : urls_.get_entry()->get_text(); }

}  // namespace orbeta
