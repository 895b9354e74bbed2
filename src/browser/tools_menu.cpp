/*
 * Builds the Tools menu with its "add in list" and help submenus, makes the window's named
 * commands from ToolsMenuHooks, binds each item to its command and gives some commands keys.
 * ApplyLockState then switches the commands on and off, and an item follows its command. The
 * Language and Launch menus are rebuilt on demand: their items call chooseLanguage_ or
 * StartLaunchProgram directly rather than named commands. ShowTourRunning and the auto-navigate
 * command share syncingTourCheck_, so the program's own setting of the tour check runs no tour.
 */
#include "browser/tools_menu.h"

#include "kiosk/launcher.h"
#include "app/admin_password.h"
#include "app/settings.h"
#include "language/dictionary.h"
#include "language/short_cut_builder.h"
#include "platform/codepage.h"
#include "ui/captions.h"

namespace orbeta {
// The commands are made on the window, so their keys work anywhere in it.
ToolsMenu::ToolsMenu(Gtk::Window& window, ToolsMenuHooks hooks) : commands_(window) {
  // The list's order is the menu's order.
  for (Gtk::MenuItem* item : std::initializer_list<Gtk::MenuItem*>{&password_, &lock_, &database_, &addinlist_,
                                                                   &options_, &auto1_, &mnHelp_, &about_, &quit_})
    pmenu_.append(*item);
  addInListMenu_.append(thePage_);
  addInListMenu_.append(theDomain_);
  addInListMenu_.append(auto_);
  addinlist_.set_submenu(addInListMenu_);
  helpMenu_.append(helpEntry_);
  mnHelp_.set_submenu(helpMenu_);
  // Commands come after the items exist, since Bind and AddKey take the items.
  AddCommands(std::move(hooks));
  for (Gtk::Menu* menu : {&pmenu_, &addInListMenu_, &helpMenu_}) menu->show_all();
}

void ToolsMenu::AddCommands(ToolsMenuHooks hooks) {
  // Kept apart from the commands because it takes the chosen language.
  chooseLanguage_ = std::move(hooks.language);
  commands_.Add("password", std::move(hooks.password));
  commands_.Add("lock", std::move(hooks.lock));
  commands_.Add("options", std::move(hooks.options));
  // A check set by ShowTourRunning activates the item too; the flag keeps that from running the
  // tour.
  commands_.Add("auto-navigate", [this, run = std::move(hooks.autoNavigate)] {
    if (!syncingTourCheck_) run();
  });
  commands_.Add("help", std::move(hooks.help));
  commands_.Add("about", std::move(hooks.about));
  commands_.Add("quit", std::move(hooks.quit));
  commands_.Add("database", std::move(hooks.database));
  commands_.Add("add-page", std::move(hooks.thePage));
  commands_.Add("add-domain", std::move(hooks.theDomain));
  // The submenus' own items carry commands so that they are off with them.
  for (const char* name : {"add-in-list", "help-menu"}) commands_.Add(name);
  struct Binding {
    Gtk::MenuItem* item;
    const char* command;
  };
  for (const Binding& b : {Binding{&password_, "password"},
                           {&lock_, "lock"},
                           {&database_, "database"},
                           {&addinlist_, "add-in-list"},
                           {&options_, "options"},
                           {&auto1_, "auto-navigate"},
                           {&mnHelp_, "help-menu"},
                           {&helpEntry_, "help"},
                           {&about_, "about"},
                           {&quit_, "quit"},
                           {&thePage_, "add-page"},
                           {&theDomain_, "add-domain"}})
    commands_.Bind(*b.item, b.command);
  // A modifier of 0 means the bare key.
  commands_.AddKey("password", GDK_KEY_F8, Gdk::ModifierType(0), password_);
  commands_.AddKey("lock", GDK_KEY_F7, Gdk::ModifierType(0), lock_);
  commands_.AddKey("database", GDK_KEY_F9, Gdk::ModifierType(0), database_);
  commands_.AddKey("options", GDK_KEY_F10, Gdk::ModifierType(0), options_);
  commands_.AddKey("auto-navigate", GDK_KEY_F12, Gdk::ModifierType(0), auto1_);
  commands_.AddKey("help", GDK_KEY_F1, Gdk::ModifierType(0), helpEntry_);
  commands_.AddKey("add-page", GDK_KEY_p, Gdk::CONTROL_MASK, thePage_);
  commands_.AddKey("add-domain", GDK_KEY_d, Gdk::CONTROL_MASK, theDomain_);
}

void ToolsMenu::ApplyInterfaceTexts() {
  struct MenuText {
    Gtk::MenuItem* item;
    int caption;
  };
  for (const MenuText& m : {MenuText{&password_, 162},
                            {&lock_, 882},
                            {&database_, 163},
                            {&addinlist_, 164},
                            {&options_, 165},
                            {&quit_, 166},
                            {&thePage_, 167},
                            {&theDomain_, 168},
                            {&auto_, 169},
                            {&mnHelp_, 170},
                            {&helpEntry_, 173},
                            {&auto1_, 758}}) {
    // With use_underline, a "_" in the caption marks the mnemonic letter.
    m.item->set_use_underline(true);
    m.item->set_label(MnemonicCaption(m.caption));
  }
  about_.set_use_underline(true);
  // The About caption is two captions around the program's name.
  about_.set_label(MnemonicCaption(160) + " Orbeta" + MnemonicCaption(135));
}

void ToolsMenu::ApplyLockState(bool unlocked, bool userCanQuit) {
  // The password command stays on: it is the way to unlock.
  for (const char* name :
       {"options", "database", "add-in-list", "add-page", "add-domain", "help-menu", "help", "about", "auto-navigate"})
    commands_.SetEnabled(name, unlocked);
  // Quitting is on while unlocked, or locked when visitors may quit.
  commands_.SetEnabled("quit", unlocked || userCanQuit);
  // With "Security OFF" the kiosk has no locked state to go back to.
  commands_.SetEnabled("lock", AdminMode && !Settings.SecurityOff);
}

void ToolsMenu::ShowTourRunning(bool running) {
  // Setting the check activates the item: that activation is no command.
  syncingTourCheck_ = true;
  auto1_.set_active(running);
  syncingTourCheck_ = false;
}

void ToolsMenu::RebuildLaunchMenu() {
  for (Gtk::Widget* child : launchMenu_.get_children()) launchMenu_.remove(*child);
  // The menu is emptied first, so a rebuild never doubles its items.
  AppendLaunchItems(LaunchMenuEntries(false));
}

void ToolsMenu::AppendLaunchItems(const std::vector<LaunchMenuEntry>& entries) {
  for (const LaunchMenuEntry& entry : entries) {
    auto* item = Gtk::make_managed<Gtk::MenuItem>(Cp1252ToUtf8(entry.name));
    // The slot is copied into the handler, so it outlives `entries`.
    item->signal_activate().connect([slot = entry.slot] { StartLaunchProgram(slot); });
    launchMenu_.append(*item);
  }
  launchMenu_.show_all();
}

std::vector<std::string> ToolsMenu::LaunchMenuCaptions() const { return CaptionsOf(launchMenu_); }

std::vector<std::string> ToolsMenu::ToolsMenuCaptions() const {
  std::vector<std::string> captions;
  // Captions in this order: the Tools menu, then "add in list", then help.
  for (const Gtk::Menu* menu : {&pmenu_, &addInListMenu_, &helpMenu_})
    for (std::string& caption : CaptionsOf(*menu)) captions.push_back(std::move(caption));
  return captions;
}

std::vector<std::string> ToolsMenu::CaptionsOf(const Gtk::Menu& menu) {
  std::vector<std::string> captions;
  for (const Gtk::Widget* child : menu.get_children())
    captions.push_back(Utf8ToCp1252(static_cast<const Gtk::MenuItem*>(child)->get_label().raw()));
  return captions;
}

void ToolsMenu::FillLanguageMenu() {
  for (Gtk::Widget* child : languagesMenu_.get_children()) languagesMenu_.remove(*child);
  // Languages are numbered from 1: with 3 languages the items are 1, 2 and 3.
  for (int language = 1; language <= Dictionary().LanguageCount(); ++language) {
    auto* item = Gtk::make_managed<Gtk::CheckMenuItem>(Cp1252ToUtf8(LanguageName(language)));
    // Drawn as radio items, though each is its own CheckMenuItem.
    item->set_draw_as_radio(true);
    // Ticked before its handler is connected, so ticking the current language calls no hook.
    item->set_active(language == Settings.Language);
    item->signal_activate().connect([this, language] { chooseLanguage_(language); });
    languagesMenu_.append(*item);
  }
  languagesMenu_.show_all();
}

}  // namespace orbeta
