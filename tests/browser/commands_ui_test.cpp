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

// A tool button and a key handler that runs the command by name act as the menu item does.
TEST(Commands, ToolButtonsAndActivationFollowTheEnabledState) {
  Gtk::Window window;
  Commands commands(window);
  int runs = 0;
  commands.Add(LinkCommand(0), [&] { ++runs; });
  Gtk::Toolbar bar;
  Gtk::ToolButton button("Link");
  bar.append(button);
  window.add(bar);
  commands.Bind(button, "link-1");

  auto& pressed = dynamic_cast<Gtk::Button&>(*button.get_child());  // the tool button's own button
  pressed.clicked();
  commands.Activate("link-1");
  EXPECT_EQ(runs, 2);

  commands.SetEnabled("link-1", false);
  EXPECT_FALSE(pressed.get_sensitive());
  pressed.clicked();
  commands.Activate("link-1");
  EXPECT_EQ(runs, 2);
  EXPECT_THROW(commands.Activate("no-such-command"), std::logic_error);
}

}  // namespace
}  // namespace orbeta
