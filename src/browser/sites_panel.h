// The category tabs and the sites grid that drops down from them over the browser: a tab shows
// its category's sites, the pointer on the current tab unfolds the grid, and the grid folds
// again once the pointer leaves the tabs' band. A site chosen in the grid opens in the browser.
#pragma once

#include <gtkmm.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/settings.h"
#include "app/window_layout.h"
#include "ui/grid_widget.h"

namespace orbeta {

// What the panel asks of the window it stands in.
struct SitesPanelHooks {
  std::function<const TSettings&()> settings;
  // The site pictures: tab pictures, grid icons, and the row height they give.
  std::function<const std::vector<Glib::RefPtr<Gdk::Pixbuf>>&()> siteImages;
  // The grid's selected site, by its home page: the address the window takes as the last one.
  std::function<void(const std::string& address)> siteSelected;
  // A site chosen in the grid opens in the main browser.
  std::function<void(const std::string& address)> openSite;
  // The site under the pointer, for the status bar.
  std::function<void(const std::string& text)> showHint;
  // The administrator's menu items: the keyword editor; the site list editor at a site.
  std::function<void()> editKeywords;
  std::function<void(const std::string& siteName, int tableRow)> editSite;
};

class SitesPanel {
 public:
  explicit SitesPanel(SitesPanelHooks hooks);
  // Saves the column widths the visitor gave the grid.
  ~SitesPanel();
  SitesPanel(const SitesPanel&) = delete;
  SitesPanel& operator=(const SitesPanel&) = delete;

  // The widgets the window packs: the drop-down over the browser, the mask strip and the tabs.
  Gtk::Frame& DropDown() { return listPnl_; }
  Gtk::EventBox& Mask() { return pnlMask_; }
  Gtk::Notebook& CategoryTabs() { return pcSites_; }
  GridWidget& SitesGrid() { return gs_; }
  Gtk::Menu& TabsMenu() { return keyMenu_; }

  // The tabs again from the keyword list: the "all sites" tab, then each category shown.
  void RebuildCategories();
  // The "all sites" tab is always the first; it is known by its place, not by its caption,
  // which follows the interface language.
  static constexpr int kAllSitesPage = 0;
  // The grid with the sites of the tab at `page`: every site on the first, else its category's.
  void FillSitesGrid(int page);
  // The grid again with the current tab's sites.
  void RefillSitesGrid();
  // The home page of a site the grid shows, picked at random; empty when it shows none.
  std::string RandomShownSite() const;
  // The grid's table rows, in display order.
  const std::vector<int>& ShownRows() const { return shownRows_; }
  std::string TabCaption(Gtk::Widget& sheet) const;
  std::vector<std::string> TabCaptions() const;

  // The window's layout for the tabs: their side of the browser, their bar and mask strip.
  void ApplyLayout(const WindowLayout& layout);
  void ApplyInterfaceTexts();
  // The grid's and the tabs' menu items work only while the kiosk is unlocked.
  void ApplyLockState(bool unlocked);

  bool Shown() const { return listPnl_.get_visible(); }
  void Show();
  void Fold();
  // The window closes: the panel no longer folds by itself.
  void StopFoldTimer() { tm_.disconnect(); }
  // Folds the panel and opens the site of the sites list's row `tableRow`.
  void OpenGridRow(int tableRow);

  void LoadColumnWidths();
  void SaveColumnWidths();

 private:
  void AppendTab(const std::string& caption, int image);
  void CaptionTab(Gtk::Widget& sheet, const std::string& caption);
  bool OnTabsMotion(GdkEventMotion* event);
  bool OnFoldTimer();
  bool OnMaskEnter(GdkEventCrossing* event);
  bool OnGridButtonPress(GdkEventButton* event);
  bool OnTabsButtonPress(GdkEventButton* event);
  // The table row under a point of the grid's view; 0 for none.
  int GridRowAt(double x, double y);
  void EditSiteRow(int tableRow);

  SitesPanelHooks hooks_;
  Gtk::Frame listPnl_;
  GridWidget gs_;
  Gtk::EventBox pnlMask_;
  Gtk::Notebook pcSites_;
  Gtk::Menu gridMenu_, keyMenu_;
  Gtk::MenuItem mnEdit_, mnNaviguate_, pkeyEdit_;

  // The fold timer runs while the panel is shown; the tabs' handler fills the grid.
  sigc::connection tm_, tabSwitch_;
  std::vector<int> shownRows_;  // the sites grid's table rows, in display order
  int sortColumn_ = -1;
  bool sortDescending_ = false;
  int rowHeightUnit_ = 16;
  // The sites grid's design widths, until the visitor's own are read from the registry.
  std::array<int, 4> columnWidths_{200, 200, 195, 51};
};

}  // namespace orbeta
