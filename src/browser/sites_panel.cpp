/*
 * Builds the category tabs from the keyword list and fills the sites grid with the current tab's
 * sites from the site list. Switching tabs refills the grid, and clicking a column title re-sorts
 * only the shownRows_ indices. Pointer motion over the current tab unfolds the drop-down and
 * starts a 300 ms timer that polls the pointer, folding once it leaves the band of the tabs and
 * the panel. Choosing a row folds the panel and passes the home page to the hooks. Column widths
 * are read on request and saved on destruction.
 */
#include "browser/sites_panel.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <optional>
#include <string_view>
#include <utility>

#include "app/admin_password.h"
#include "ui/picture_resources.h"
#include "language/dictionary.h"
#include "language/text_ids.h"
#include "lists/column_widths.h"
#include "lists/keyword_list.h"
#include "lists/list_loading.h"
#include "lists/list_state.h"
#include "lists/site_list.h"
#include "platform/codepage.h"
#include "ui/captions.h"

namespace orbeta {
namespace {

// The list texts are CP1252; GTK takes UTF-8.
Glib::ustring U(const std::string& text) { return Cp1252ToUtf8(text); }

// Grid column i shows site table column kGridColumns[i] under title kGridTitles[i]; column 0 is
// the name, which is bold and searchable.
constexpr int kGridColumns[] = {SiteRecord::Name, SiteRecord::Types, SiteRecord::Note, SiteRecord::HomePage};
constexpr int kGridTitles[] = {text::kSiteName, text::kCategories, text::kNotes, text::kHomePage};
// How often the fold timer polls the pointer.
constexpr int kFoldMs = 300;
constexpr int kTabsCursor = 8101;

}  // namespace

SitesPanel::SitesPanel(SitesPanelHooks hooks) : hooks_(std::move(hooks)) {
  listPnl_.add(gs_);
  listPnl_.set_no_show_all();
  listPnl_.set_halign(Gtk::ALIGN_FILL);
  pcSites_.set_show_border(false);
  pcSites_.set_scrollable(true);
  pcSites_.set_no_show_all();
  // The category tabs have a cursor of their own, and are drawn as buttons when asked.
  pcSites_.signal_realize().connect([this] {
    // get_window() exists only once the notebook is realized, so the cursor is set here.
    if (auto cursor = browser::LoadCursorResource(kTabsCursor)) pcSites_.get_window()->set_cursor(cursor);
  });
  auto buttonTabs = Gtk::CssProvider::create();
  // These rules apply only while the notebook has the "buttons" class, which ApplyLayout adds or
  // removes with UseButtons.
  buttonTabs->load_from_data(
      "notebook.buttons header tab { border: 1px solid alpha(black, 0.35); border-radius: 4px; margin: 2px;"
      " padding: 2px 8px; background-image: linear-gradient(to bottom, #fafafa, #dcdcdc); }"
      "notebook.buttons header tab:checked { background-image: linear-gradient(to bottom, #c8d8ec, #a8bfdc); }");
  pcSites_.get_style_context()->add_provider(buttonTabs, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  // Without this mask the notebook would get no motion events for OnTabsMotion.
  pcSites_.add_events(Gdk::POINTER_MOTION_MASK);
  pcSites_.signal_motion_notify_event().connect(sigc::mem_fun(*this, &SitesPanel::OnTabsMotion));
  // Kept so RebuildCategories can block the handler while it removes and adds pages.
  tabSwitch_ = pcSites_.signal_switch_page().connect(
      [this](Gtk::Widget*, guint page) { FillSitesGrid(static_cast<int>(page)); });
  // A 3-pixel strip stands in for hidden tabs; entering it brings them back.
  pnlMask_.set_size_request(-1, 3);
  pnlMask_.set_no_show_all();
  pnlMask_.add_events(Gdk::ENTER_NOTIFY_MASK);
  pnlMask_.signal_enter_notify_event().connect(sigc::mem_fun(*this, &SitesPanel::OnMaskEnter));
  gs_.signal_row_activated().connect(sigc::mem_fun(*this, &SitesPanel::OpenGridRow));
  gs_.signal_selection_changed().connect([this](int row) {
    // Table rows are used from 1, as in the list loops; row 0 and rows past the end report
    // nothing.
    if (row > 0 && row < SiteList.RowCount())
      hooks_.siteSelected(std::string(SiteList.Cell(SiteRecord::HomePage, row)));
  });
  gs_.signal_hint().connect([this](int row) {
    if (row > 0 && row < SiteList.RowCount())
      hooks_.showHint(std::string(SiteList.Cell(SiteRecord::Name, row)) + " [" +
                      std::string(SiteList.Cell(SiteRecord::Types, row)) + "]");
  });
  gs_.signal_title_clicked().connect([this](int column) {
    // Sorts what the grid shows; the list itself keeps the order its rules need.
    sortDescending_ = column == sortColumn_ ? !sortDescending_ : false;
    sortColumn_ = column;
    const int tableColumn = kGridColumns[column];
    // A stable sort keeps rows with equal texts in their previous display order.
    std::stable_sort(shownRows_.begin(), shownRows_.end(), [&](int a, int b) {
      const int order = CompareListTexts(SiteList.Cell(tableColumn, a), SiteList.Cell(tableColumn, b));
      return sortDescending_ ? order > 0 : order < 0;
    });
    gs_.SetRows(shownRows_);
  });
  gridMenu_.append(mnEdit_);
  gridMenu_.append(mnNaviguate_);
  mnNaviguate_.signal_activate().connect([this] { OpenGridRow(gs_.SelectedRow()); });
  mnEdit_.signal_activate().connect([this] { EditSiteRow(gs_.SelectedRow()); });
  pkeyEdit_.signal_activate().connect([this] { hooks_.editKeywords(); });
  // Connected before the default handler, so returning true keeps the view from handling the
  // press.
  gs_.View().signal_button_press_event().connect(sigc::mem_fun(*this, &SitesPanel::OnGridButtonPress), false);
  pcSites_.signal_button_press_event().connect(sigc::mem_fun(*this, &SitesPanel::OnTabsButtonPress), false);
  keyMenu_.append(pkeyEdit_);
  for (Gtk::Menu* menu : {&gridMenu_, &keyMenu_}) menu->show_all();
}

SitesPanel::~SitesPanel() {
  // Runs while gs_ still exists; the widths come from the live grid.
  SaveColumnWidths();
  // The timer and the tabs' handler would outlive the fields they use.
  tabSwitch_.disconnect();
  tm_.disconnect();
}

// ---- Tabs and the sites grid ----

// A tab: its caption, with the category's picture before it when tabs show pictures.
void SitesPanel::AppendTab(const std::string& caption, int image) {
  const auto& siteImages = hooks_.siteImages();
  auto* label = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  // A picture index outside siteImages gives a text-only tab.
  const bool pictured =
      hooks_.settings().UseTabPictos && image >= 0 && static_cast<std::size_t>(image) < siteImages.size();
  if (pictured) label->pack_start(*Gtk::make_managed<Gtk::Image>(siteImages[image]), Gtk::PACK_SHRINK);
  // The empty label is the one CaptionTab fills in.
  label->pack_start(*Gtk::make_managed<Gtk::Label>(), Gtk::PACK_SHRINK);
  label->show_all();
  auto* sheet = Gtk::make_managed<Gtk::Box>();
  pcSites_.append_page(*sheet, *label);
  CaptionTab(*sheet, caption);
}

// The caption is the tab's last label; the menu label keeps the caption for TabCaption.
void SitesPanel::CaptionTab(Gtk::Widget& sheet, const std::string& caption) {
  // The caption label is taken as the last child of the tab's box, after the optional picture.
  if (auto* box = dynamic_cast<Gtk::Box*>(pcSites_.get_tab_label(sheet))) {
    const auto children = box->get_children();
    if (!children.empty())
      if (auto* text = dynamic_cast<Gtk::Label*>(children.back())) text->set_text(U(caption));
  }
  // The menu label keeps the caption so that TabCaption can read it back, even when there is no
  // label.
  pcSites_.set_menu_label_text(sheet, U(caption));
}

void SitesPanel::RebuildCategories() {
  KeywordsChanged = false;
  // While blocked, none of the page switches the rebuild causes, including set_current_page(0)
  // below, fills the grid.
  tabSwitch_.block();
  while (pcSites_.get_n_pages() > 0) pcSites_.remove_page(-1);
  // The all-sites tab uses site picture 5, whose height also sets the row height unit below.
  constexpr int kAllTabImage = 5;
  AppendTab(Dictionary().GetText(text::kAllCategories), kAllTabImage);
  for (int row = 1; row < KeywordList.RowCount(); ++row) {
    // A category whose Hidden cell reads 1 gets no tab.
    if (CellNumber(KeywordList.Cell(KeywordRecord::Hidden, row)) == 1) continue;
    AppendTab(std::string(KeywordList.Cell(KeywordRecord::Word, row)),
              CellNumber(KeywordList.Cell(KeywordRecord::IconNumber, row)));
  }
  // The row height unit follows the tab pictures' height.
  const auto& siteImages = hooks_.siteImages();
  // The size check guards the index; otherwise rowHeightUnit_ keeps its value, 16 at start.
  if (hooks_.settings().UseTabPictos && siteImages.size() > kAllTabImage)
    rowHeightUnit_ = siteImages[kAllTabImage]->get_height();
  pcSites_.show_all_children();
  pcSites_.set_current_page(0);
  tabSwitch_.unblock();
}

void SitesPanel::FillSitesGrid(int page) {
  const TSettings& settings = hooks_.settings();
  Gtk::Widget* sheet = pcSites_.get_nth_page(page);
  // Page 0, or a page that does not exist, shows every site; otherwise the caption is turned back
  // into its category code.
  const bool all = page == kAllSitesPage || !sheet;
  const std::string code = all ? std::string() : CodeOfWord(TabCaption(*sheet));
  shownRows_ = ListCategorySites(all ? std::nullopt : std::optional<std::string_view>(code));
  // With "Use Grid Pictos" each site's icon stands before its name.
  for (const int row : shownRows_) {
    // The pictures are set on SiteList itself, and cleared for rows without an icon, so earlier
    // icons do not linger.
    const int icon = settings.UseGridPictos ? SiteIcon(row) : -1;
    if (icon >= 0)
      SiteList.SetPicture(SiteRecord::Name, row, GridPicture{icon, HAlign::Left, VAlign::Center});
    else
      SiteList.ClearPicture(SiteRecord::Name, row);
  }
  // The rows arrive in the list's order, so no column counts as sorted.
  sortColumn_ = -1;
  std::vector<std::string> titles;
  for (int title : kGridTitles) titles.push_back(Dictionary().GetText(title));
  gs_.SetSource(SiteList, {std::begin(kGridColumns), std::end(kGridColumns)});
  gs_.SetRows(shownRows_);
  gs_.SetTitles(titles);
  gs_.SetBoldColumn(0);
  gs_.SetStriped(true);
  gs_.SetSearchColumn(0);
  // Grid columns 1 to 3 are categories, notes and home page, in kGridColumns order.
  gs_.SetColumnHidden(1, settings.HideTypeColumn);
  gs_.SetColumnHidden(2, settings.HideNotesColumn);
  gs_.SetColumnHidden(3, settings.HideUrlColumn);
  const auto& siteImages = hooks_.siteImages();
  const bool iconRows = settings.UseGridPictos && !siteImages.empty();
  // With grid icons, rows take the first site picture's height; otherwise they take the tab
  // picture unit.
  gs_.SetRowHeight(iconRows ? siteImages[0]->get_height() : rowHeightUnit_);
  // Widths of 0 or less leave the grid's own width for that column.
  for (std::size_t column = 0; column < columnWidths_.size(); ++column)
    if (columnWidths_[column] > 0) gs_.SetColumnWidth(static_cast<int>(column), columnWidths_[column]);
  SitesChanged = false;
}

void SitesPanel::RefillSitesGrid() {
  const int page = pcSites_.get_current_page();
  // get_current_page() is -1 when there are no tabs; the grid then stays as it is.
  if (page >= 0) FillSitesGrid(page);
}

std::string SitesPanel::TabCaption(Gtk::Widget& sheet) const {
  // The menu label is UTF-8; callers compare captions in CP1252.
  return Utf8ToCp1252(pcSites_.get_menu_label_text(sheet).raw());
}

std::vector<std::string> SitesPanel::TabCaptions() const {
  std::vector<std::string> captions;
  for (int page = 0; page < pcSites_.get_n_pages(); ++page)
    captions.push_back(TabCaption(*const_cast<Gtk::Notebook&>(pcSites_).get_nth_page(page)));
  return captions;
}

// ---- Layout, texts and lock state ----

void SitesPanel::ApplyLayout(const WindowLayout& layout) {
  pcSites_.set_tab_pos(layout.tabsAtBottom ? Gtk::POS_BOTTOM : Gtk::POS_TOP);
  listPnl_.set_valign(layout.tabsAtBottom ? Gtk::ALIGN_END : Gtk::ALIGN_START);
  if (hooks_.settings().UseButtons)
    pcSites_.get_style_context()->add_class("buttons");
  else
    pcSites_.get_style_context()->remove_class("buttons");
  pcSites_.set_visible(layout.tabBar);
  pnlMask_.set_visible(layout.maskStrip);
}

void SitesPanel::ApplyInterfaceTexts() {
  mnEdit_.set_label(Caption(text::kEdit));
  mnNaviguate_.set_label(Caption(text::kNavigate));
  pkeyEdit_.set_label(Caption(text::kEdit));
  // The "all sites" tab and the grid's column titles follow the language; the categories'
  // own names come from the keyword list.
  if (Gtk::Widget* all = pcSites_.get_nth_page(kAllSitesPage)) {
    CaptionTab(*all, Dictionary().GetText(text::kAllCategories));
    RefillSitesGrid();
  }
}

void SitesPanel::ApplyLockState(bool unlocked) {
  mnEdit_.set_sensitive(unlocked);
  pkeyEdit_.set_sensitive(unlocked);
}

std::string SitesPanel::RandomShownSite() const {
  if (shownRows_.empty()) return {};
  std::uniform_int_distribution<std::size_t> pick(0, shownRows_.size() - 1);
  // Seeded from the steady clock on each call.
  std::mt19937 random(
      static_cast<std::mt19937::result_type>(std::chrono::steady_clock::now().time_since_epoch().count()));
  return std::string(SiteList.Cell(SiteRecord::HomePage, shownRows_[pick(random)]));
}

// ---- The menus and the administrator's Ctrl+click ----

int SitesPanel::GridRowAt(double x, double y) {
  Gtk::TreeModel::Path path;
  Gtk::TreeViewColumn* column = nullptr;
  int cellX = 0, cellY = 0;
  // A point outside any row gives 0.
  if (!gs_.View().get_path_at_pos(static_cast<int>(x), static_cast<int>(y), path, column, cellX, cellY)) return 0;
  // The path indexes the displayed rows, and ShownRows maps it to a table row; view row 2 with
  // shown rows {7, 3, 9} gives table row 9.
  const auto index = static_cast<std::size_t>(path.front());
  return index < gs_.ShownRows().size() ? gs_.ShownRows()[index] : 0;
}

// The right button opens the grid's menu on the row under it; Ctrl with the left button opens
// the site list editor at the row, in administration mode.
bool SitesPanel::OnGridButtonPress(GdkEventButton* event) {
  // Double and triple clicks pass through unhandled.
  if (event->type != GDK_BUTTON_PRESS) return false;
  const int row = GridRowAt(event->x, event->y);
  if (event->button == 3) {
    // Selecting first makes the menu items act on the clicked row through SelectedRow.
    if (row > 0) gs_.SelectRow(row);
    gridMenu_.popup_at_pointer(reinterpret_cast<GdkEvent*>(event));
    return true;
  }
  // Administration mode is read from the global AdminMode when the press comes in.
  if (event->button == 1 && (event->state & GDK_CONTROL_MASK) && AdminMode && row > 0) {
    EditSiteRow(row);
    return true;
  }
  return false;
}

bool SitesPanel::OnTabsButtonPress(GdkEventButton* event) {
  // Only a single right-button press opens the tabs' menu; other presses reach the notebook.
  if (event->type != GDK_BUTTON_PRESS || event->button != 3) return false;
  keyMenu_.popup_at_pointer(reinterpret_cast<GdkEvent*>(event));
  return true;
}

void SitesPanel::EditSiteRow(int tableRow) {
  // editSite may be left empty; rows outside 1 to RowCount()-1 are ignored.
  if (tableRow > 0 && tableRow < SiteList.RowCount() && hooks_.editSite)
    hooks_.editSite(std::string(SiteList.Cell(SiteRecord::Name, tableRow)), tableRow);
}

// ---- Unfolding and folding ----

void SitesPanel::Show() {
  // Calling Show again while the panel is shown changes nothing, and the timer stays single.
  if (listPnl_.get_visible()) return;
  // Height is VisibleLines × rowHeightUnit_ + 16; for example, 10 lines at 16 pixels gives 176.
  listPnl_.set_size_request(-1, hooks_.settings().VisibleLines * rowHeightUnit_ + 16);
  listPnl_.show();
  gs_.show_all();
  gs_.grab_focus();
  // Runs while the panel is shown. (A blocked timer slot answers false, which would end the
  // timer for good: it is connected and disconnected instead.)
  if (!tm_.connected()) tm_ = Glib::signal_timeout().connect(sigc::mem_fun(*this, &SitesPanel::OnFoldTimer), kFoldMs);
}

void SitesPanel::Fold() {
  tm_.disconnect();
  listPnl_.hide();
  const TSettings& settings = hooks_.settings();
  // Tabs auto-hide only when the bar is not hidden altogether; the mask strip then takes their
  // place.
  if (!settings.HideTabBar && settings.AutoHideTabs) {
    pcSites_.hide();
    pnlMask_.show();
  }
}

bool SitesPanel::OnTabsMotion(GdkEventMotion* event) {
  const int page = pcSites_.get_current_page();
  Gtk::Widget* label = page < 0 ? nullptr : pcSites_.get_tab_label(*pcSites_.get_nth_page(page));
  // Nothing happens while the panel is already shown or there is no current tab.
  if (!label || listPnl_.get_visible()) return false;
  int x = 0, y = 0;
  // The event is in notebook coordinates; the hit test needs them in the label's.
  pcSites_.translate_coordinates(*label, static_cast<int>(event->x), static_cast<int>(event->y), x, y);
  const auto box = label->get_allocation();
  // The label sits inside its tab's padding: a few pixels around it still count as the tab.
  if (x >= -8 && y >= -8 && x < box.get_width() + 8 && y < box.get_height() + 8) Show();
  return false;
}

// Folds the panel once the pointer is out of the band of the tabs and the panel, in the
// coordinates of the window the panel stands in.
bool SitesPanel::OnFoldTimer() {
  Gtk::Widget& window = *pcSites_.get_toplevel();
  int x = 0, y = 0;
  Gdk::ModifierType mask;
  // The pointer position relative to the top-level window, matching the translated tops below.
  window.get_window()->get_device_position(window.get_display()->get_default_seat()->get_pointer(), x, y, mask);
  // With tabs at the bottom the band starts at the drop-down's top; otherwise it starts at the
  // tabs' top.
  const bool atBottom = hooks_.settings().TabPosition == 1;
  int top = 0, ignored = 0;
  if (atBottom)
    listPnl_.translate_coordinates(window, 0, 0, ignored, top);
  else
    pcSites_.translate_coordinates(window, 0, 0, ignored, top);
  // The band reaches 10 pixels beyond each side; with top 100, panel 300 and tabs 30 it spans y 90
  // to 440.
  const int reference = top - 10;
  const int band = listPnl_.get_allocated_height() + pcSites_.get_allocated_height() + 20;
  if (y < reference || y > reference + band) Fold();
  // Always true; the timer ends only through Fold's disconnect.
  return true;
}

bool SitesPanel::OnMaskEnter(GdkEventCrossing*) {
  // Entering the strip brings the tabs back; moving onto the current tab then unfolds the panel.
  pnlMask_.hide();
  pcSites_.show();
  return false;
}

void SitesPanel::OpenGridRow(int tableRow) {
  // The panel folds even when the row is invalid.
  Fold();
  if (tableRow <= 0 || tableRow >= SiteList.RowCount()) return;
  const std::string address(SiteList.Cell(SiteRecord::HomePage, tableRow));
  hooks_.siteSelected(address);
  // An empty home page is still reported as selected but is not opened.
  if (address.empty()) return;
  hooks_.openSite(address);
}

// ---- Column widths ----

// The widths a visitor gave the sites grid's columns are kept per user.
void SitesPanel::LoadColumnWidths() {
  // Each stored width is optional; a column without one keeps its design width.
  const auto stored = ReadColumnWidths(kSitesGridWidthsKey, static_cast<int>(columnWidths_.size()));
  for (std::size_t column = 0; column < columnWidths_.size(); ++column)
    if (stored[column]) columnWidths_[column] = *stored[column];
}

void SitesPanel::SaveColumnWidths() {
  // Nothing is saved unless the grid has exactly the four columns, as it does only after
  // FillSitesGrid has set its source.
  if (gs_.ColumnCount() != static_cast<int>(columnWidths_.size())) return;
  std::vector<int> widths;
  for (int column = 0; column < gs_.ColumnCount(); ++column) widths.push_back(gs_.ColumnWidth(column));
  WriteColumnWidths(kSitesGridWidthsKey, widths);
}

}  // namespace orbeta
