/*
 * Builds the settings dialog's notebook pages and binds their controls to the dialog's settings
 * model. Build creates one Builder around the dialog and runs the page functions in a fixed order;
 * each function appends one tab, so the call order is the tab order. Most rows come from tables of
 * Item records, which Builder::Add turns into a check box, entry, spin button or masked entry
 * bound to the model field of the same name. Each control is also stored in the dialog's widgets_
 * map under its name, and entries go into fields_ with a display name and an address flag. Code
 * that looks up a widget by name must run after the call that registered it.
 */
#include "admin/settings_pages.h"

#include <algorithm>
#include <string_view>

#include "admin/settings_dialog.h"
#include "admin/settings_texts.h"
#include "app/settings.h"
#include "app/settings_fields.h"
#include "ui/choosers.h"
#include "ui/error_report.h"
#include "language/dictionary.h"
#include "language/language_list.h"
#include "platform/codepage.h"
#include "ui/captions.h"

namespace orbeta {
namespace {

// Two text columns, a program's name and its path, for the kiosk page's program list.
struct ProgramColumns : Gtk::TreeModelColumnRecord {
  ProgramColumns() {
    add(name);
    add(path);
  }
  Gtk::TreeModelColumn<Glib::ustring> name, path;
};
// One column record, built on first use, shared by the list store and the tree view that show it.
const ProgramColumns& Columns() {
  static const ProgramColumns columns;
  return columns;
}

// A file button: its dialog's title, filter and default extension.
struct FileButton {
  int title;
  const char* filter;
  const char* defaultExt;
};

// A title of 0 still gives a file button, because Add tests title >= 0, but the chooser gets an
// empty title, because FileButtonFor only looks up titles above 0.
constexpr FileButton kBitmaps{0, "Bitmaps (*.bmp)|*.bmp|All files|*", "bmp"};

// The fields that hold an address, whose international host the file keeps in ASCII.
constexpr std::string_view kAddressFields[] = {"blank",           "IniEdit2",       "IniEdit4",
                                               "IniEdit6",        "IniEdit8",       "IniEdit10",
                                               "iniSitesFileURL", "iniKeysFileURL", "IniValidationServer"};

// std::find compares each string_view with the name's characters, not its pointer. A name in
// kAddressFields, such as "IniEdit2", gives Address; any other name, such as "IniEdit1", gives
// Text.
EntryKind KindOf(const char* name) {
  return std::find(std::begin(kAddressFields), std::end(kAddressFields), name) != std::end(kAddressFields)
             ? EntryKind::Address
             : EntryKind::Text;
}

// One row of a group: a check box, an entry with its label, or an entry with a file button.
struct Item {
  // Check is a check box across all three grid columns. Entry, Number and Masked are a label in
  // column 0 and a control in column 1. Number uses a spin button, and Masked hides its
  // characters.
  enum Kind { Check, Entry, Number, Masked } kind;
  const char* name;
  int text;  // caption or label
  const char* label = nullptr;
  // A title of -1 means the row has no file button.
  FileButton file{-1, nullptr, nullptr};
};

}  // namespace

// Holds the dialog being built and adds controls to it. Each control it makes is registered in the
// dialog's widgets_, and each entry made by Add is also appended to fields_.
class SettingsPages::Builder {
 public:
  explicit Builder(Tfparams& dialog) : d_(dialog) {}

  // A page, its tab showing an icon before its caption.
  Gtk::Box& Page(int text, const char* icon) {
    auto* page = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 6));
    page->set_border_width(8);
    auto* tab = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 4));
    tab->pack_start(*Gtk::manage(new Gtk::Image(icon, Gtk::ICON_SIZE_MENU)), Gtk::PACK_SHRINK);
    tab->pack_start(*Gtk::manage(new Gtk::Label(Caption(text))), Gtk::PACK_SHRINK);
    tab->show_all();
    d_.pages_.append_page(*page, *tab);
    return *page;
  }
  // A note in the page's own words, wrapped to the page's width.
  void Note(Gtk::Box& page, int text) {
    auto* note = Gtk::manage(new Gtk::Label(Caption(text), Gtk::ALIGN_START));
    note->set_line_wrap(true);
    note->set_xalign(0);
    page.pack_start(*note, Gtk::PACK_SHRINK);
  }
  Gtk::Grid& Group(Gtk::Box& page, int text, bool padded, const char* name = nullptr) {
    // With padded, one space goes on each side of the frame's caption.
    auto* frame = Gtk::manage(new Gtk::Frame(padded ? " " + Caption(text) + " " : Caption(text)));
    auto* grid = Gtk::manage(new Gtk::Grid());
    grid->set_row_spacing(4);
    grid->set_column_spacing(8);
    grid->set_border_width(6);
    frame->add(*grid);
    page.pack_start(*frame, Gtk::PACK_SHRINK);
    // Only a named group registers its frame, so that the dialog can look the frame up later.
    if (name) d_.widgets_[name] = frame;
    return *grid;
  }
  void Items(Gtk::Grid& grid, std::initializer_list<Item> items) {
    for (const Item& item : items) Add(grid, item);
  }
  void Add(Gtk::Grid& grid, const Item& item) {
    // Each item goes on the first free row, so the order of the table is the order on screen.
    const int row = NextRow(grid);
    if (item.kind == Item::Check) {
      auto* box = Gtk::manage(new Gtk::CheckButton(Caption(item.text)));
      BindCheck(*box, d_.model_.Flag(item.name));
      grid.attach(*box, 0, row, 3, 1);
      d_.widgets_[item.name] = box;
      return;
    }
    // A text of 0 leaves the label empty; the Navigator page's "ied_time" is such a row.
    auto* label = Gtk::manage(new Gtk::Label(item.text ? Caption(item.text) : "", Gtk::ALIGN_START));
    grid.attach(*label, 0, row, 1, 1);
    if (item.label) d_.widgets_[item.label] = label;
    // Numbers take the Numeric kind. Other entries get Address or Text from their name.
    const EntryKind kind = item.kind == Item::Number ? EntryKind::Numeric : KindOf(item.name);
    // Both branches yield a Gtk::Entry*, since SpinButton derives from Entry. The dynamic_cast
    // below picks the spin path only for Number items.
    auto* entry = item.kind == Item::Number ? Gtk::manage(new Gtk::SpinButton()) : Gtk::manage(new Gtk::Entry());
    if (auto* spin = dynamic_cast<Gtk::SpinButton*>(entry)) {
      // The spin button's range is the min and max that the settings field table holds for this
      // control's name.
      const settings_fields::SettingKey& keyEntry = *settings_fields::FindControl(item.name);
      BindSpin(*spin, d_.model_.Text(item.name), keyEntry.min, keyEntry.max);
      spin->set_halign(Gtk::ALIGN_START);
    } else {
      entry->set_hexpand(true);
      // Only Masked entries hide what is typed.
      entry->set_visibility(item.kind != Item::Masked);
      BindEntry(*entry, d_.model_.Text(item.name), kind);
    }
    grid.attach(*entry, 1, row, 1, 1);
    d_.widgets_[item.name] = entry;
    d_.fields_.push_back(
        {entry, item.text ? Caption(item.text) : Glib::ustring(item.name), kind == EntryKind::Address});
    // The button goes in column 2 of the same row and fills the entry it sits next to.
    if (item.file.title >= 0) FileButtonFor(grid, row, *entry, item.file);
  }
  void FileButtonFor(Gtk::Grid& grid, int row, Gtk::Entry& target, FileButton file) {
    auto* button = Gtk::manage(new Gtk::Button("..."));
    // target is captured by reference and file by value. The entry is a managed child of the grid,
    // and the FileButton may be a temporary of the caller.
    button->signal_clicked().connect([&target, file] {
      Guarded([&] {
        FileChoice choice{file.title > 0 ? Dictionary().GetText(file.title) : "", file.filter,
                          file.defaultExt ? file.defaultExt : "", Utf8ToCp1252(target.get_text().raw())};
        if (auto chosen = ChooseOpenFile(choice)) target.set_text(Cp1252ToUtf8(*chosen));
      });
    });
    grid.attach(*button, 2, row, 1, 1);
  }
  // Radio buttons on one control, plus the never-shown one for a number none stands for.
  void Radios(Gtk::Grid& grid, const char* control, std::initializer_list<std::pair<const char*, int>> buttons,
              const char* none) {
    Gtk::RadioButton::Group group;
    std::vector<Gtk::RadioButton*> shown;
    for (const auto& [name, text] : buttons) {
      auto* radio = Gtk::manage(new Gtk::RadioButton(group, Caption(text)));
      grid.attach(*radio, 0, NextRow(grid), 3, 1);
      d_.widgets_[name] = radio;
      shown.push_back(radio);
    }
    // The hidden button joins the same group. BindRadios can select it when the stored number
    // matches none of the shown buttons, so that none of them appears chosen.
    auto* hidden = Gtk::manage(new Gtk::RadioButton(group, ""));
    grid.attach(*hidden, 0, NextRow(grid), 1, 1);
    d_.widgets_[none] = hidden;
    // This keeps the button hidden when the page later calls show_all.
    hidden->set_no_show_all(true);
    BindRadios(shown, *hidden, d_.model_.Radio(control));
  }
  Gtk::Button& Button(Gtk::Box& box, const char* name, const Glib::ustring& caption, std::function<void()> action) {
    auto* button = Gtk::manage(new Gtk::Button(caption, true));
    // The action is moved into the handler, which runs it through Guarded on every click.
    button->signal_clicked().connect([action = std::move(action)] { Guarded(action); });
    box.pack_start(*button, Gtk::PACK_SHRINK);
    d_.widgets_[name] = button;
    return *button;
  }
  // A unit after the entry of the grid's last row.
  void Unit(Gtk::Grid& grid, int text) {
    // NextRow - 1 is the last row in use. The unit label takes column 2, which a file button would
    // otherwise hold.
    grid.attach(*Gtk::manage(new Gtk::Label(Caption(text), Gtk::ALIGN_START)), 2, NextRow(grid) - 1, 1, 1);
  }
  // Returns one past the lowest row any child covers: children at top 0 and top 2, each of height
  // 1, give 3. An empty grid gives 0.
  static int NextRow(Gtk::Grid& grid) {
    int rows = 0;
    for (Gtk::Widget* child : grid.get_children()) {
      int top = 0, height = 0;
      gtk_container_child_get(GTK_CONTAINER(grid.gobj()), child->gobj(), "top-attach", &top, "height", &height,
                              nullptr);
      rows = std::max(rows, top + height);
    }
    return rows;
  }
  Tfparams& d_;
};

void SettingsPages::BuildNavigator(Builder& b) {
  Gtk::Box& page = b.Page(450, "web-browser");
  Gtk::Grid& nav = b.Group(page, 455, true);
  b.Items(nav, {{Item::Check, "IniHideTitle", 462},
                {Item::Check, "IniStatusBar", 457},
                {Item::Check, "IniURLSbar", 458},
                {Item::Check, "IniTabBar", 459},
                {Item::Check, "IniTabAuto", 513},
                {Item::Check, "IniToolbar", 456},
                {Item::Check, "IniNewWindow", 598},
                {Item::Check, "IniReturnHome", 698},
                {Item::Check, "IniClearSession", text::kClearSession},
                {Item::Check, "ini_logout", 764},
                {Item::Check, "IniPrint", 469},
                {Item::Check, "IniMail", 470},
                {Item::Check, "IniRefresh", 619},
                {Item::Check, "iniBackForward", 518},
                {Item::Check, "ini_btnprograms", 776}});
  // The stored tab position selects Top or Bottom, or the hidden "none_tabposition" button for any
  // other number.
  b.Radios(nav, "IniTabPosition", {{"IniTabTop", 460}, {"IniTabBottom", 461}}, "none_tabposition");
  // "ied_time" has no caption of its own. The check box above it and the Unit after it give its
  // meaning.
  b.Items(nav, {{Item::Check, "IniReturnHome2", 728}, {Item::Number, "ied_time", 0}});
  b.Unit(nav, text::kMinutes);
  b.Items(nav, {{Item::Check, "IniMonitorPower", 750}});
  Gtk::Grid& grid = b.Group(page, 497, true);
  b.Items(grid, {{Item::Check, "Hide_CType", 498},
                 {Item::Check, "Hide_CNotes", 499},
                 {Item::Check, "Hide_CURL", 500},
                 {Item::Number, "IniNBLines", 464, "lbNBLines"}});
}

void SettingsPages::BuildDesign(Builder& b) {
  Gtk::Box& page = b.Page(454, "preferences-desktop-wallpaper");
  Gtk::Grid& design = b.Group(page, 471, true);
  // The first row spells out the same bitmap filter that kBitmaps holds.
  b.Items(design, {{Item::Entry, "Backgrnd", 472, "LBackground", {504, "Bitmaps (*.bmp)|*.bmp|All files|*", "bmp"}},
                   {Item::Entry, "Anim", 473, "LMovie", {505, kBitmaps.filter, "bmp"}}});
  Gtk::Grid& pictos = b.Group(page, 515, true);
  b.Items(pictos, {{Item::Check, "IniUsebuttons", 463},
                   {Item::Check, "IniTabPictos", 465},
                   {Item::Check, "IniGridPictos", 466},
                   {Item::Entry, "IniPictosFile", 467, "LPictoFile", {507, kBitmaps.filter, "bmp"}}});
}

void SettingsPages::BuildUrls(Builder& b) {
  Gtk::Box& page = b.Page(451, "go-home");
  auto* home = Gtk::manage(new Gtk::Grid());
  home->set_column_spacing(8);
  page.pack_start(*home, Gtk::PACK_SHRINK);
  // This row sits in a plain grid with no frame. Its filter has no default extension, which
  // FileButtonFor passes on as "".
  b.Add(*home, {Item::Entry,
                "blank",
                474,
                "LDefault",
                {502, "Web pages (*.htm,*.html)|*.htm;*.html;*.asp;*.sgm|All files|*", nullptr}});
  Gtk::Grid& links = b.Group(page, 475, true);
  // Row 0 holds the two column headings. Rows 1 to 5 hold a row number, two entries and a hot key
  // field.
  links.attach(*Gtk::manage(new Gtk::Label(Caption(476))), 1, 0, 1, 1);
  links.attach(*Gtk::manage(new Gtk::Label(Caption(477))), 2, 0, 1, 1);
  for (int row = 1; row <= 5; ++row) {
    links.attach(*Gtk::manage(new Gtk::Label(std::to_string(row))), 0, row, 1, 1);
    for (int column = 0; column < 2; ++column) {
      // Row r, column c is IniEdit(2r-1+c): row 1 gives IniEdit1 and IniEdit2, and row 5 gives
      // IniEdit9 and IniEdit10. Only the even names, in the second column, are in kAddressFields.
      const std::string name = "IniEdit" + std::to_string(2 * row - 1 + column);
      auto* entry = Gtk::manage(new Gtk::Entry());
      entry->set_hexpand(true);
      const EntryKind kind = KindOf(name.c_str());
      BindEntry(*entry, b.d_.model_.Text(name), kind);
      links.attach(*entry, 1 + column, row, 1, 1);
      b.d_.widgets_[name] = entry;
      b.d_.fields_.push_back(
          {entry, Caption(column == 0 ? 476 : 477) + " " + std::to_string(row), kind == EntryKind::Address});
    }
    auto* key = Gtk::manage(new HotKeyField());
    // Link r shows the model's hot key at index r-1, from 0 to 4.
    key->SetCode(b.d_.model_.hotKeys[static_cast<std::size_t>(row - 1)]);
    // Each field asks the dialog whether a key may be taken, passing its own link index and the
    // key's code.
    key->Accepts = [&d = b.d_, link = static_cast<std::size_t>(row - 1)](std::uint16_t code) {
      return d.AcceptHotKey(link, code);
    };
    links.attach(*key, 3, row, 1, 1);
    b.d_.widgets_["hk" + std::to_string(row)] = key;
    // hotKeys_ lists the fields in link order, so field i belongs to link i+1.
    b.d_.hotKeys_.push_back(key);
  }
}

void SettingsPages::BuildSecurity(Builder& b) {
  Gtk::Box& page = b.Page(452, "security-high");
  Gtk::Grid& security = b.Group(page, 478, true);
  b.Items(security, {{Item::Check, "IniSecurityOFF", 479},
                     {Item::Check, "IniControlOFF", 480},
                     {Item::Check, "IniHotKey", 483},
                     {Item::Check, "IniMailTo", 481},
                     {Item::Check, "IniFTP", 482},
                     {Item::Entry, "IniValidationServer", text::kValidationServer},
                     {Item::Number, "IniAdminIdle", text::kAdminIdleMinutes}});
  b.Unit(security, text::kMinutes);
  Gtk::Grid& lock = b.Group(page, 757, false);
  b.Items(lock, {{Item::Check, "ini_nodesktop", 753},
                 {Item::Check, "ini_nostartbutton", 752},
                 {Item::Check, "ini_notasktray", 754},
                 {Item::Check, "ini_notasklinks", 756},
                 {Item::Check, "ini_notaskbar", 755},
                 {Item::Check, "ini_noalttab", 765}});
  Gtk::Grid& password = b.Group(page, 484, true);
  for (const auto& [name, label, text] :
       {std::tuple{"password", "LChangePassword", 485}, std::tuple{"confirm", "LConfirmPassword", 486}}) {
    const int row = Builder::NextRow(password);
    auto* caption = Gtk::manage(new Gtk::Label(Caption(text), Gtk::ALIGN_START));
    auto* entry = Gtk::manage(new Gtk::Entry());
    // Both entries hide their text, stop at 255 characters, and start with the model's current
    // password.
    entry->set_visibility(false);
    entry->set_max_length(255);
    // Multi-line text pasted into the entry is cut to its first line.
    g_object_set(entry->gobj(), "truncate-multiline", TRUE, nullptr);
    entry->set_text(b.d_.model_.password);
    password.attach(*caption, 0, row, 1, 1);
    password.attach(*entry, 1, row, 1, 1);
    b.d_.widgets_[name] = entry;
    b.d_.widgets_[label] = caption;
  }
  // The lookup works only because the loop above has just registered "confirm".
  auto& confirm = b.d_.WidgetAs<Gtk::Entry>("confirm");
  confirm.set_sensitive(false);
  // The confirmation entry stays disabled until the model reports that the password was edited.
  // The entry is then enabled and emptied, so the new password has to be typed again.
  b.d_.WidgetAs<Gtk::Entry>("password").signal_changed().connect([&b = b.d_, &confirm] {
    if (b.model_.PasswordEdited(b.WidgetAs<Gtk::Entry>("password").get_text().raw())) {
      confirm.set_sensitive(true);
      confirm.set_text("");
    }
  });
  auto* buttons = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 6));
  page.pack_start(*buttons, Gtk::PACK_SHRINK);
  b.Button(*buttons, "bbt_ext_mgt", Caption(text::kExtensionManagement), [&d = b.d_] { d.ExtensionsClick(); });
  b.Note(page, text::kEngineSettingsMoved);
}

void SettingsPages::BuildSystem(Builder& b) {
  Gtk::Box& page = b.Page(453, "preferences-system");
  Gtk::Grid& app = b.Group(page, 488, true);
  b.Items(app, {{Item::Entry, "Appname", 489, "LTitle"},
                {Item::Entry, "IconFileName", 490, "LIcone", {501, "Icons (*.ico)|*.ico|All files|*", "ico"}},
                {Item::Entry, "config", 491, "Lconfig", {503, "Configuration (*.ini)|*.ini|All files|*", "ini"}},
                {Item::Entry,
                 "IniSitesFile",
                 493,
                 "LSitesFile",
                 {506, "Site lists (*.edn)|*.edn|Text files (*.txt)|*.txt|All files|*", "edn"}}});
  Gtk::Grid& download = b.Group(page, 94, false);
  b.Items(download, {{Item::Check, "iniRemoteSitesFile", 92},
                     {Item::Entry, "iniSitesFileURL", 759, "lbl_urlsites"},
                     {Item::Entry, "iniKeysFileURL", 760, "lbl_urlkeys"}});
  Gtk::Grid& mail = b.Group(page, 495, true);
  b.Items(mail, {{Item::Entry, "IniMailer", 496, "LMailer", {508, "Programs|*", nullptr}},
                 {Item::Check, "ini_use_single_mail_cfg", 91}});
}

void SettingsPages::BuildAdvanced(Builder& b) {
  Gtk::Box& page = b.Page(text::kAdvanced, "preferences-other");
  // The frame is registered as "GBOnlineValidation" so that it can be reached as a whole.
  Gtk::Grid& online = b.Group(page, 738, true, "GBOnlineValidation");
  b.Items(online, {{Item::Check, "Onlinevalidate", 731}});
  b.Radios(online, "rdWhiteList", {{"rdWhite", 732}, {"rdBlack", 733}}, "none_whitelist");
  Gtk::Grid& navigation = b.Group(page, text::kNavigation, true);
  b.Items(navigation, {{Item::Check, "IniNavControl", text::kLimitNavigation},
                       {Item::Number, "IniNavLevel", text::kMaximumDepth, "lbNavLevel"},
                       {Item::Check, "IniAutosave", 494}});
  // The remote-list group uses the same caption as the System page's download group, without
  // padding.
  Gtk::Grid& remote = b.Group(page, 94, false);
  b.Items(remote, {{Item::Entry, "iniDownloadUser", text::kRemoteUser, "lbDownloadUser"},
                   {Item::Masked, "iniDownloadPassword", text::kRemotePassword, "lbDownloadPassword"}});
  Gtk::Grid& proxy = b.Group(page, text::kProxy, true);
  b.Items(proxy, {{Item::Check, "iniUseProxy", text::kUseProxy},
                  {Item::Entry, "iniProxyName", text::kProxy, "lbProxyName"},
                  {Item::Entry, "iniProxyPort", text::kPort, "lbProxyPort"}});
  Gtk::Grid& visitors = b.Group(page, text::kVisitorsGroup, true);
  b.Items(visitors, {{Item::Number, "iniWarnReturnHome", text::kWarnReturnHome, "lbWarnReturnHome"},
                     {Item::Check, "iniZoomButtons", text::kZoomButtons},
                     {Item::Entry, "iniMetricsFile", text::kMetricsFile, "lbMetricsFile"}});
}

void SettingsPages::BuildLanguages(Builder& b) {
  Gtk::Box& page = b.Page(512, "preferences-desktop-locale");
  page.pack_start(*Gtk::manage(new Gtk::Label(Caption(509), Gtk::ALIGN_START)), Gtk::PACK_SHRINK);
  auto* list = Gtk::manage(new TWsListBox());
  list->SetSelectedLanguage(Dictionary().ActiveLanguage());
  // Every selection counts at once, so that OK takes it even when the list keeps the focus.
  list->get_selection()->signal_changed().connect([list, &model = b.d_.model_] {
    // A selection that gives language 0 leaves the model's chosen language unchanged.
    if (const int language = list->SelectedLanguage()) model.chosenLanguage = language;
  });
  // When the list loses focus, the choice is applied. Returning false lets the event go on, and
  // the trailing false connects this handler before the default one.
  list->signal_focus_out_event().connect(
      [&model = b.d_.model_](GdkEventFocus*) {
        Guarded([&] { model.ApplyLanguageChoice(); });
        return false;
      },
      false);
  auto* frame = Gtk::manage(new Gtk::Frame());
  frame->add(*list);
  page.pack_start(*frame, Gtk::PACK_SHRINK);
  b.d_.widgets_["SLanguages"] = list;
  auto* buttons = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 6));
  page.pack_start(*buttons, Gtk::PACK_SHRINK);
  b.Button(*buttons, "btn_editlng", Caption(510), [&d = b.d_] { d.EditLanguagesClick(); });
  auto* grid = Gtk::manage(new Gtk::Grid());
  page.pack_start(*grid, Gtk::PACK_SHRINK);
  b.Items(*grid, {{Item::Check, "IniUserLng", 511}});
}

void SettingsPages::BuildKioskMode(Builder& b) {
  Gtk::Box& page = b.Page(735, "system-lock-screen");
  Gtk::Grid& user = b.Group(page, 740, false);
  b.Items(user, {{Item::Check, "ini_automaticlogin", 751},
                 {Item::Entry, "ini_username", 743, "lbl_username1"},
                 {Item::Masked, "ini_password", 744, "lbl_password1"},
                 {Item::Check, "Ini_appasfront", 777}});
  Gtk::Grid& programs = b.Group(page, 736, false);
  Tfparams& d = b.d_;
  // The store starts with the model's fixed number of empty rows, and the view shows it with the
  // shared column record.
  d.programs_ = Gtk::ListStore::create(Columns());
  for (int row = 0; row < SettingsModel::kProgramRows; ++row) d.programs_->append();
  auto* view = Gtk::manage(new Gtk::TreeView(d.programs_));
  view->append_column(Caption(766), Columns().name);
  view->append_column(Caption(767), Columns().path);
  view->get_selection()->signal_changed().connect([view, &d] {
    if (auto row = view->get_selection()->get_selected())
      d.model_.currentProgramRow = std::stoi(d.programs_->get_path(row).to_string());
  });
  programs.attach(*view, 0, 0, 3, 1);
  d.widgets_["ini_gridprograms"] = view;
  for (const auto& [name, text] : {std::pair{"edt_exename", 766}, {"edt_exepath", 767}}) {
    const int row = Builder::NextRow(programs);
    programs.attach(*Gtk::manage(new Gtk::Label(Caption(text), Gtk::ALIGN_START)), 0, row, 1, 1);
    auto* entry = Gtk::manage(new Gtk::Entry());
    g_object_set(entry->gobj(), "truncate-multiline", TRUE, nullptr);
    entry->set_hexpand(true);
    programs.attach(*entry, 1, row, 1, 1);
    d.widgets_[name] = entry;
  }
  // The button goes in column 2 of the last row, which is the "edt_exepath" row. A title of 0
  // gives the chooser an empty title.
  b.FileButtonFor(programs, Builder::NextRow(programs) - 1, d.WidgetAs<Gtk::Entry>("edt_exepath"),
                  {0, "Programs|*", nullptr});
  auto* buttons = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 6));
  // The add and remove buttons go on a new row below the entries, across all three columns.
  programs.attach(*buttons, 0, Builder::NextRow(programs), 3, 1);
  b.Button(*buttons, "btn_addexe", Caption(770), [&d] { d.AddProgramClick(); });
  b.Button(*buttons, "btn_removeexe", Caption(771), [&d] { d.RemoveProgramClick(); });
}

void SettingsPages::Build(Tfparams& dialog) {
  // The page functions share one Builder. Their order fixes both the tab order and the order in
  // which fields_ and widgets_ are filled.
  Builder b(dialog);
  BuildNavigator(b);
  BuildDesign(b);
  BuildUrls(b);
  BuildSecurity(b);
  BuildSystem(b);
  BuildLanguages(b);
  BuildKioskMode(b);
  BuildAdvanced(b);
}

}  // namespace orbeta
