// What the status bar and the address bar show while pages come faster than anyone reads them.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <string>

#include "browser/status_bar.h"
#include "browser/tool_bar.h"
#include "support/ui_pump.h"

namespace orbeta {
namespace {

std::string LabelText(StatusBar& bar) {
  for (Gtk::Widget* child : bar.Bar().get_children())
    if (auto* label = dynamic_cast<Gtk::Label*>(child)) return label->get_text();
  return "<no label>";
}

// The text is known at once; the bar may lag behind a burst of texts, but ends on the latest.
TEST(StatusBarText, BurstsEndOnTheLatestText) {
  StatusBar bar([] { return 0; });
  bar.SetText("first", false);
  EXPECT_EQ(LabelText(bar), "first") << "a text after a quiet time shows at once";
  bar.SetText("second", false);
  bar.SetText("third", false);
  EXPECT_EQ(bar.Text(), "third");
  ASSERT_TRUE(test::PumpUntil([&] { return LabelText(bar) == "third"; }));
  bar.SetText("fourth", false);
  bar.SetText("refreshed", true);
  EXPECT_EQ(LabelText(bar), "refreshed") << "a text to show at once is not held back";
}

// A hidden address bar is written when it comes on screen, with the latest page's address.
TEST(AddressBarText, HiddenBarShowsTheLatestAddressOnceShown) {
  Gtk::Window window;
  ToolBar bar{ToolBarHooks{}};
  window.add(bar.Bands());
  bar.Bands().show_all();
  Gtk::Entry& entry = *bar.AddressBar().get_entry();
  bar.ShowAddress("http://127.0.0.1/one");
  bar.ShowAddress("http://127.0.0.1/two");
  EXPECT_EQ(bar.AddressText(), "http://127.0.0.1/two");
  window.show();
  ASSERT_TRUE(test::PumpUntil([&] { return entry.get_text() == "http://127.0.0.1/two"; }));
  bar.ShowAddress("http://127.0.0.1/three");
  EXPECT_EQ(entry.get_text(), "http://127.0.0.1/three") << "a bar on screen is written at once";
}

}  // namespace
}  // namespace orbeta
