/*
 * Owns the pop-up windows laid over the main window's controls and tracks which browser is active.
 * Create, Activated and Closed update the active browser and the stacking order. A closed pop-up
 * is only destroyed kClosedLifeMs later, and until then Closing() keeps it out of Open and Active.
 */
#include "browser/popup_manager.h"

#include <algorithm>

#include "browser/popup_window.h"

namespace orbeta {

PopupManager::PopupManager(Gtk::Overlay& layer, browser::WebEngine& mainBrowser, PopupHost& host)
    : layer_(layer), mainBrowser_(mainBrowser), host_(host) {}

PopupManager::~PopupManager() = default;

TFIEPopup& PopupManager::Create() {
  // The vector owns the pop-up; the layer only shows it.
  popups_.push_back(std::make_unique<TFIEPopup>(host_));
  TFIEPopup& popup = *popups_.back();
  // Over the main browser's top left corner: its place in the layer is already below the
  // tool bar bands.
  int left = 0, top = 0;
  // This gives the main browser's origin in the layer's coordinates, clamped below to 0 as a
  // margin.
  mainBrowser_.Widget().translate_coordinates(layer_, 0, 0, left, top);
  popup.set_margin_start(std::max(0, left));
  popup.set_margin_top(std::max(0, top));
  layer_.add_overlay(popup);
  activeBrowser_ = &popup.TWB();
  return popup;
}

void PopupManager::Activated(TFIEPopup& popup) {
  activeBrowser_ = &popup.TWB();
  // The position -1 moves the pop-up to the end of the overlays, which is the top.
  layer_.reorder_overlay(popup, -1);
}

void PopupManager::Closed(TFIEPopup& popup) {
  if (activeBrowser_ == &popup.TWB()) activeBrowser_ = &mainBrowser_;
  // Deriving from sigc::trackable drops this timeout if the manager is destroyed first.
  Glib::signal_timeout().connect_once(sigc::bind(sigc::mem_fun(*this, &PopupManager::Destroy), &popup), kClosedLifeMs);
}

void PopupManager::Destroy(const TFIEPopup* closed) {
  // Removing the pop-up from the layer before the unique_ptr deletes it keeps the layer from
  // holding a dead widget.
  std::erase_if(popups_, [this, closed](const std::unique_ptr<TFIEPopup>& popup) {
    if (popup.get() != closed) return false;
    static_cast<Gtk::Container&>(layer_).remove(*popup);
    return true;
  });
}

// The layer's children from the last down, up to the first that is not a pop-up.
void PopupManager::CloseAll() {
  const std::vector<Gtk::Widget*> children = layer_.get_children();
  for (auto child = children.rbegin(); child != children.rend(); ++child) {
    // This relies on the pop-ups being the layer's last children, all named kClassName.
    if ((*child)->get_name() != TFIEPopup::kClassName) break;
    static_cast<TFIEPopup*>(*child)->Close();
  }
}

TFIEPopup* PopupManager::Active() const {
  for (const auto& popup : popups_)
    if (&popup->TWB() == activeBrowser_ && !popup->Closing()) return popup.get();
  return nullptr;
}

std::vector<TFIEPopup*> PopupManager::Open() const {
  std::vector<TFIEPopup*> open;
  for (const auto& popup : popups_)
    if (!popup->Closing()) open.push_back(popup.get());
  return open;
}

}  // namespace orbeta
