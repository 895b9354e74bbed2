// The Tools menu (also the browsers' right-click menu while unlocked) with its "add in list"
// and help submenus, and the menus of the Language and Launch buttons. The Tools menu's items
// are bound to the window's commands: an item is off while its command is, and the commands'
// keys (F8 the password, F7 locking again, F9 the site list, F10 the settings, F12 the tour, F1 the help,
// Ctrl+P and Ctrl+D the page or domain into the list) work on the window.
#pragma once

#include <gtkmm.h>

#include <functional>
#include <string>
#include <vector>

#include "app/startup.h"
#include "browser/commands.h"
#include "browser/tool_bar.h"

namespace orbeta {

// What the menu's commands do in the window.
struct ToolsMenuHooks {
  std::function<void()> password, lock, options, autoNavigate, help, about, quit;
  std::function<void()> database, thePage, theDomain;  // the site list editor; the page or domain into it
  std::function<void(int language)> language;          // a language chosen in the Language menu
};

class ToolsMenu {
 public:
  ToolsMenu(Gtk::Window& window, ToolsMenuHooks hooks);
  ToolsMenu(const ToolsMenu&) = delete;
  ToolsMenu& operator=(const ToolsMenu&) = delete;

  // The menus go onto the tool bar's Tools, Language and Launch buttons.
  void AttachTo(ToolBar& toolBar) { toolBar.AttachMenus(pmenu_, languagesMenu_, launchMenu_); }
  void ApplyInterfaceTexts();
  // The administrator's commands are off while the kiosk is locked; quitting stays on for a
  // kiosk whose visitors may quit. Locking is on while the administrator has unlocked it.
  void ApplyLockState(bool unlocked, bool userCanQuit);
  void PopupAtPointer() { pmenu_.popup_at_pointer(nullptr); }
  // The window's commands: the menu's own, and those the tool bar and the keys run.
  Commands& KioskCommands() { return commands_; }
  const Commands& KioskCommands() const { return commands_; }

  // The "automatic" check of the add-in-list submenu: the domains the administrator visits go
  // into the site list.
  bool AutoInsertDomains() const { return auto_.get_active(); }
  // The tour's check mark shows whether the tour runs, whatever a click made of it.
  void ShowTourRunning(bool running);

  // ---- The Language button's menu ----
  // One item per language of the dictionary, under its own name, the active one ticked.
  void FillLanguageMenu();
  std::vector<std::string> LanguageMenuCaptions() const { return CaptionsOf(languagesMenu_); }
  Gtk::Menu& LanguageMenu() { return languagesMenu_; }

  // ---- The Launch button's menu ----
  // Every program the settings name, whether its file is there or not.
  void RebuildLaunchMenu();
  void AppendLaunchItems(const std::vector<LaunchMenuEntry>& entries);
  std::vector<std::string> LaunchMenuCaptions() const;
  // The Tools menu's captions and its submenus', as GTK shows them ("_" before a mnemonic).
  std::vector<std::string> ToolsMenuCaptions() const;

 private:
  void AddCommands(ToolsMenuHooks hooks);
  static std::vector<std::string> CaptionsOf(const Gtk::Menu& menu);

  Gtk::Menu pmenu_, addInListMenu_, helpMenu_, languagesMenu_, launchMenu_;
  Gtk::MenuItem password_, lock_, database_, addinlist_, options_, mnHelp_, helpEntry_, about_, quit_;
  Gtk::MenuItem thePage_, theDomain_;
  Gtk::CheckMenuItem auto_, auto1_;
  Commands commands_;
  std::function<void(int language)> chooseLanguage_;
  bool syncingTourCheck_ = false;
};

}  // namespace orbeta
