// The main window's commands as named actions (the window's action group "kiosk"): each runs
// its handler, reports what the handler throws, and carries its enabled state. A menu item
// bound to a command follows that state by itself. A command's keys belong to the window, not
// to a menu: they work while no menu shows (the Tools button is hidden while the kiosk is
// locked), and do nothing while the command is off.
#pragma once

#include <gtkmm.h>

#include <functional>
#include <string>

namespace orbeta {

// The name of the link bar's command `index`, counted from 0: "link-1" to "link-5".
inline std::string LinkCommand(int index) { return "link-" + std::to_string(index + 1); }

class Commands {
 public:
  // The commands go into `window` as its action group "kiosk", their keys into its accelerators.
  explicit Commands(Gtk::Window& window);
  Commands(const Commands&) = delete;
  Commands& operator=(const Commands&) = delete;

  // The command `name`, enabled; `run` is its handler (none: the command does nothing).
  void Add(const std::string& name, std::function<void()> run = {});
  // Activating `widget` (a menu item or a tool button) runs the command; the widget is off
  // while the command is.
  void Bind(Gtk::Widget& widget, const std::string& name);
  // Runs the command the way its widget would: nothing while it is off.
  void Activate(const std::string& name);
  // The key runs the command while it is enabled, and is taken in every state; `shownOn`
  // shows it beside its caption.
  void AddKey(const std::string& name, guint keyval, Gdk::ModifierType mods, Gtk::MenuItem& shownOn);

  void SetEnabled(const std::string& name, bool enabled);
  bool Enabled(const std::string& name) const;

 private:
  Glib::RefPtr<Gio::SimpleAction> Action(const std::string& name) const;

  Glib::RefPtr<Gio::SimpleActionGroup> group_ = Gio::SimpleActionGroup::create();
  Glib::RefPtr<Gtk::AccelGroup> accelerators_ = Gtk::AccelGroup::create();
};

}  // namespace orbeta
