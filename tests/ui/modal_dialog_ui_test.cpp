// Modal administration windows: nested loops, the close delay, and a close that waits for the
// window opened over it.
#include "ui/modal_dialog.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <vector>

namespace orbeta {
namespace {

using namespace std::chrono_literals;

TEST(ModalDialog, ClosesWithTheResultAndTheCloseButtonCancels) {
  // Sets up gtkmm's wrapper types, since these tests create no Gtk::Application.
  Gtk::Main::init_gtkmm_internals();
  Gtk::Window owner;
  owner.show();
  ModalDialog dialog(owner);
  // The idle callback runs inside the nested loop that ShowModal starts, so the close happens
  // while the dialog is modal.
  Glib::signal_idle().connect_once([&] { dialog.Close(ModalResult::OK); });
  EXPECT_EQ(dialog.ShowModal(), ModalResult::OK);
  EXPECT_FALSE(dialog.get_visible());
  EXPECT_EQ(dialog.get_transient_for(), &owner);

  // A hand-built GDK_DELETE dispatched through gtk_main_do_event takes the same path as the window
  // manager's close request.
  Glib::signal_idle().connect_once([&] {
    GdkEventAny event{};
    event.type = GDK_DELETE;
    event.window = dialog.get_window()->gobj();
    gtk_main_do_event(reinterpret_cast<GdkEvent*>(&event));
  });
  EXPECT_EQ(dialog.ShowModal(), ModalResult::Cancel);
  EXPECT_EQ(ModalDialog::RunningLoops(), 0);
}

TEST(ModalDialog, AClosePendsUntilTheWindowAboveReturns) {
  Gtk::Main::init_gtkmm_internals();
  Gtk::Window owner;
  owner.show();
  ModalDialog outer(owner);
  outer.SetCloseDelay(50ms);  // fires while the inner window still runs
  ModalDialog inner(static_cast<Gtk::Window&>(outer));
  std::vector<std::string> order;
  // Opens the inner window from inside the outer loop, so the inner loop nests within it; the
  // outer close delay then ends while the inner loop still runs.
  Glib::signal_idle().connect_once([&] {
    Glib::signal_timeout().connect_once(
        [&] {
          EXPECT_TRUE(outer.ClosePending());
          EXPECT_TRUE(outer.get_visible()) << "the outer window stays while the inner one runs";
          inner.Close(ModalResult::OK);
        },
        200);
    order.push_back("inner " + std::to_string(static_cast<int>(inner.ShowModal())));
    EXPECT_FALSE(outer.IsOpen()) << "the outer window closes as soon as the inner one returns";
  });
  order.push_back("outer " + std::to_string(static_cast<int>(outer.ShowModal())));
  EXPECT_EQ(order, (std::vector<std::string>{"inner 1", "outer 2"}));
  EXPECT_FALSE(outer.get_visible());
}

TEST(ModalDialog, AForeignNestedLoopIsWaitedForToo) {
  Gtk::Main::init_gtkmm_internals();
  Gtk::Window owner;
  owner.show();
  ModalDialog dialog(owner);
  bool stillShownDuringLoop = false;
  Glib::signal_idle().connect_once([&] {
    // The guard stands for a nested loop opened by other code; the close waits for that loop to
    // end, so the dialog is still visible right after Close.
    NestedLoop guard;
    dialog.Close(ModalResult::OK);
    stillShownDuringLoop = dialog.get_visible();
  });
  EXPECT_EQ(dialog.ShowModal(), ModalResult::OK);
  EXPECT_TRUE(stillShownDuringLoop);
}

}  // namespace
}  // namespace orbeta
