// The window's named commands: a bound menu item follows its command's enabled state, also in
// a menu that hangs from a button, and the command's key runs it only while it is on.
#include "browser/commands.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

namespace orbeta {
namespace {

TEST(Commands, ItemsAndKeysFollowTheEnabledState) {
  Gtk::Window window;
  Commands commands(window);
  int runs = 0;
  commands.Add("count", [&] { ++runs; });
  Gtk::MenuButton button;
  window.add(button);
  Gtk::Menu menu;
  Gtk::MenuItem item("Count");
  menu.append(item);
  button.set_popup(menu);
  commands.Bind(item, "count");
  commands.AddKey("count", GDK_KEY_F9, Gdk::ModifierType(0), item);
  const auto press = [&] { gtk_accel_groups_activate(G_OBJECT(window.gobj()), GDK_KEY_F9, GdkModifierType(0)); };

  EXPECT_TRUE(item.get_sensitive());
  press();
  item.activate();
  EXPECT_EQ(runs, 2);

  commands.SetEnabled("count", false);
  EXPECT_FALSE(commands.Enabled("count"));
  EXPECT_FALSE(item.get_sensitive());
  press();
  EXPECT_EQ(runs, 2);

  commands.SetEnabled("count", true);
  EXPECT_TRUE(item.get_sensitive());
  press();
  EXPECT_EQ(runs, 3);
}

}  // namespace
}  // namespace orbeta
