// The add-site dialog on the test X server: its fields from PendingSite, the keyword choice,
// and what Add and Cancel leave in PendingSite.
#include "lists/add_site_dialog.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "language/dictionary.h"
#include "lists/site_list.h"

#include "support/fake_admin_host.h"
#include "support/ui_pump.h"

namespace orbeta {
namespace {

using test::PumpUntil;

class AddSiteDialogTest : public testing::Test {
 protected:
  // The dictionary file is loaded from the build directory only when the lookup of entry 316 gives
  // 0, so a dictionary loaded earlier in the process is kept. Language 2 is selected so the title
  // checked below is the English one.
  void SetUp() override {
    Gtk::Main::init_gtkmm_internals();
    if (Dictionary().IndexOfNumber(316) == 0) Dictionary().LoadFromFile(std::string(ORBETA_BIN_DIR) + "/Orbeta.stm");
    savedLanguage_ = Dictionary().ActiveLanguage();
    Dictionary().SelectLanguage(2);
    savedSite_ = PendingSite;
    PendingSite = {.HomePage = "http://caf\xe9.example/",
                   .Name = "Caf\xe9",
                   .Domain = "caf\xe9.example",
                   .Offered = true,
                   .Types = "",
                   .Note = "note",
                   .Codes = ""};
    owner_.set_default_size(400, 300);
    owner_.show();
  }
  void TearDown() override {
    PendingSite = savedSite_;
    Dictionary().SelectLanguage(savedLanguage_);
  }

  // Shows `dialog` while `drive` works it; gives how it closed.
  static ModalResult Run(TFAddSite& dialog, const std::function<void()>& drive) {
    // The idle callback runs once ShowModal's loop is going. It waits until the dialog is mapped
    // and focused, so keystrokes reach it. If drive left the dialog open, it closes it with Cancel
    // so that ShowModal returns.
    Glib::signal_idle().connect_once([&] {
      ASSERT_TRUE(PumpUntil([&] { return dialog.get_mapped() && dialog.has_toplevel_focus(); }));
      drive();
      if (dialog.IsOpen()) dialog.Close(ModalResult::Cancel);
    });
    return dialog.ShowModal();
  }

  TFAddSite::Hooks Hooks() {
    // Records the codes handed in, then answers as if two keywords had been chosen; returning true
    // accepts the choice.
    return {.pickKeywords = [this](std::string& codes, std::string& types) {
      picked_.push_back(codes);
      codes = "a1Bzz9";
      types = "Museums, Maps";
      return true;
    }};
  }

  Gtk::Window owner_;
  test::FakeAdminHost host_{owner_};
  // Aliases the list of help topics the fake host records.
  std::vector<int>& helpTopics_ = host_.helpTopics;
  std::vector<std::string> picked_;
  This_Site savedSite_;
  TLanguage savedLanguage_ = 1;
};

TEST_F(AddSiteDialogTest, AddGivesTheFieldsAndTheChosenKeywords) {
  TFAddSite dialog(host_, Hooks());
  const ModalResult result = Run(dialog, [&] {
    EXPECT_EQ(dialog.get_title(), "Add site to current list");
    EXPECT_EQ(dialog.EdNomSite().get_text(), "Caf\u00e9");
    EXPECT_EQ(dialog.EdURL().get_text(), "http://caf\u00e9.example/");
    EXPECT_TRUE(dialog.EdMenu().get_active());
    EXPECT_EQ(dialog.EdTypes().get_text(), "");

    // Tab walks the fields in order; the types field takes no focus.
    dialog.EdNomSite().grab_focus();
    std::vector<Gtk::Widget*> order;
    // Each Tab is sent through the X server; the loop waits up to a second for the focus to move
    // before noting where it went.
    for (int step = 0; step < 5; ++step) {
      ASSERT_EQ(std::system("xdotool key Tab"), 0);
      Gtk::Widget* before = dialog.get_focus();
      PumpUntil([&] { return dialog.get_focus() != before; }, std::chrono::milliseconds(1000));
      order.push_back(dialog.get_focus());
    }
    EXPECT_EQ(order, (std::vector<Gtk::Widget*>{&dialog.GetType(), &dialog.EdDomaine(), &dialog.EdURL(),
                                                &dialog.EdNote(), &dialog.EdMenu()}));

    dialog.GetType().clicked();
    EXPECT_EQ(dialog.EdTypes().get_text(), "Museums, Maps");
    dialog.GetType().clicked();  // the codes chosen before are handed in again
    dialog.BtnHelp().clicked();
    dialog.EdNomSite().set_text("Caf\u00e9 des arts");
    dialog.EdNote().set_text("");
    dialog.EdMenu().set_active(false);
    dialog.BtnAdd().clicked();
  });
  EXPECT_EQ(result, ModalResult::OK);
  // The first pick got the empty codes from PendingSite; the second got the codes chosen by the
  // first.
  EXPECT_EQ(picked_, (std::vector<std::string>{"", "a1Bzz9"}));
  EXPECT_EQ(helpTopics_, std::vector<int>{100});
  // Add writes the fields back to PendingSite as Latin-1, including the edited name, the cleared
  // note and the unchecked menu box.
  EXPECT_EQ(PendingSite.Name, "Caf\xe9 des arts");
  EXPECT_EQ(PendingSite.HomePage, "http://caf\xe9.example/");
  EXPECT_EQ(PendingSite.Domain, "caf\xe9.example");
  EXPECT_FALSE(PendingSite.Offered);
  EXPECT_EQ(PendingSite.Note, "");
  EXPECT_EQ(PendingSite.Types, "Museums, Maps");
  EXPECT_EQ(PendingSite.Codes, "a1Bzz9");
}

TEST_F(AddSiteDialogTest, CancelAfterChoosingKeywordsLeavesThePendingSite) {
  const This_Site before = PendingSite;
  for (bool closeButton : {false, true}) {
    TFAddSite dialog(host_, Hooks());
    const ModalResult result = Run(dialog, [&] {
      dialog.GetType().clicked();
      dialog.EdNomSite().set_text("Other");
      if (!closeButton) {
        dialog.BtnCancel().clicked();
        return;
      }
      // The delete event is what closing the window from its frame delivers, so this case covers
      // the window's close button.
      GdkEventAny event{};
      event.type = GDK_DELETE;
      event.window = dialog.get_window()->gobj();
      gtk_main_do_event(reinterpret_cast<GdkEvent*>(&event));
    });
    EXPECT_EQ(result, ModalResult::Cancel);
    // Neither way of cancelling writes back the edited name or the keywords chosen in the dialog.
    EXPECT_EQ(PendingSite.Name, before.Name);
    EXPECT_EQ(PendingSite.Codes, before.Codes);
    EXPECT_EQ(PendingSite.Types, before.Types);
  }
}

}  // namespace
}  // namespace orbeta
