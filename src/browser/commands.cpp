/*
 * Keeps the window's commands as Gio simple actions in one group under the prefix "kiosk", with
 * their keys in an accelerator group of the window. Add wraps each handler in Guarded, and Bind
 * and AddKey point widgets and keys at an action by name. Action throws logic_error for any name
 * never added, so a command must be added before it is bound, keyed, switched or activated.
 */
#include "browser/commands.h"

#include <stdexcept>

#include "ui/error_report.h"

namespace orbeta {

Commands::Commands(Gtk::Window& window) {
  window.insert_action_group("kiosk", group_);
  window.add_accel_group(accelerators_);
}

void Commands::Add(const std::string& name, std::function<void()> run) {
  auto action = Gio::SimpleAction::create(name);
  if (run) action->signal_activate().connect([run = std::move(run)](const Glib::VariantBase&) { Guarded(run); });
  group_->add_action(action);
}

void Commands::Bind(Gtk::Widget& widget, const std::string& name) {
  // Called only for its throw: an unknown name fails here before the widget is touched.
  Action(name);  // a name that is no command is a fault of the program
  if (!GTK_IS_ACTIONABLE(widget.gobj())) throw std::logic_error("a command bound to a widget that cannot carry it");
  gtk_actionable_set_action_name(GTK_ACTIONABLE(widget.gobj()), ("kiosk." + name).c_str());
}

void Commands::Activate(const std::string& name) {
  const auto action = Action(name);
  if (action->get_enabled()) g_action_activate(G_ACTION(action->gobj()), nullptr);
}

void Commands::AddKey(const std::string& name, guint keyval, Gdk::ModifierType mods, Gtk::MenuItem& shownOn) {
  // The closure holds its own reference to the action, dropped by its finalizer, and returns TRUE
  // so the key is taken even while the action is off.
  GClosure* activate = g_cclosure_new(
      G_CALLBACK(+[](GtkAccelGroup*, GObject*, guint, GdkModifierType, gpointer data) -> gboolean {
        auto* action = static_cast<GAction*>(data);
        if (g_action_get_enabled(action)) g_action_activate(action, nullptr);
        return TRUE;
      }),
      g_object_ref(Action(name)->gobj()), +[](gpointer data, GClosure*) { g_object_unref(data); });
  gtk_accel_group_connect(accelerators_->gobj(), keyval, static_cast<GdkModifierType>(mods), GTK_ACCEL_VISIBLE,
                          activate);
  if (auto* label = dynamic_cast<Gtk::AccelLabel*>(shownOn.get_child())) label->set_accel(keyval, mods);
}

void Commands::SetEnabled(const std::string& name, bool enabled) { Action(name)->set_enabled(enabled); }

bool Commands::Enabled(const std::string& name) const { return Action(name)->get_enabled(); }

Glib::RefPtr<Gio::SimpleAction> Commands::Action(const std::string& name) const {
  auto action = Glib::RefPtr<Gio::SimpleAction>::cast_dynamic(group_->lookup_action(name));
  if (!action) throw std::logic_error("no command named " + name);
  return action;
}

}  // namespace orbeta
