// The translated message box on the test X server, with the program's dictionary.
#include "ui/message_dialog.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <functional>
#include <string>
#include <vector>

#include "language/dictionary.h"
#include "platform/codepage.h"
#include "support/fake_admin_host.h"
#include "support/message_boxes.h"
#include "support/ui_pump.h"

namespace orbeta {
namespace {

// Returns the first visible TMessageBox among all top-level windows, or null; a box that has
// closed is hidden and so is no longer found, which the close test relies on.
TMessageBox* ShownBox() {
  for (Gtk::Window* window : Gtk::Window::list_toplevels())
    if (auto* box = dynamic_cast<TMessageBox*>(window); box && box->get_visible()) return box;
  return nullptr;
}

// Keeps the order Buttons() gives, underscores included, so each case checks the order as well as
// the text.
std::vector<std::string> Labels(const TMessageBox& box) {
  std::vector<std::string> labels;
  for (const Gtk::Button* button : box.Buttons()) labels.push_back(button->get_label());
  return labels;
}

// Runs `act` on the next box that shows, once, from the main loop the box waits in.
sigc::connection WhenShown(std::function<void(TMessageBox&)> act) {
  // Polls every 20 ms from inside the modal box's own loop: returning true keeps polling while no
  // box is visible, and once a box is found and acted on, returning false disconnects the timeout.
  return Glib::signal_timeout().connect(
      [act] {
        TMessageBox* box = ShownBox();
        if (box) act(*box);
        return box == nullptr;
      },
      20);
}

void SendToBox(TMessageBox& box, GdkEventType type) {
  GdkEvent* event = gdk_event_new(type);
  // gdk_event_free drops a reference to the event's window, so one is taken here to keep the box's
  // window alive after the event is freed.
  event->any.window = GDK_WINDOW(g_object_ref(box.get_window()->gobj()));
  event->any.send_event = TRUE;
  if (type == GDK_KEY_PRESS) event->key.keyval = GDK_KEY_Escape;
  box.event(event);
  gdk_event_free(event);
}

class MessageDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    // Reads the dictionary from the build's bin directory only when IndexOfNumber(316) gives 0, so
    // a dictionary that is already loaded is kept.
    if (Dictionary().IndexOfNumber(316) == 0) Dictionary().LoadFromFile(std::string(ORBETA_BIN_DIR) + "/Orbeta.stm");
  }
  void TearDown() override {
    test::ResetMessageBoxAnswers();
    Dictionary().SelectLanguage(savedLanguage_);
  }
  TLanguage savedLanguage_ = Dictionary().ActiveLanguage();
};

TEST_F(MessageDialogTest, TitleAndButtonsComeFromTheDictionaryInTheActiveLanguage) {
  struct Case {
    TLanguage language;
    MsgDlgType type;
    unsigned buttons;
    ModalResult answer;
    std::string title;  // UTF-8
    std::vector<std::string> labels;
  };
  // Button order is fixed whatever the flag order: mbHelp | mbCancel | mbOK gives Ok, Cancel,
  // Help, and mbNo | mbYes gives Ja, Nein; in German, Abort and Cancel differ only by their
  // mnemonic.
  const Case cases[] = {
      {1,
       MsgDlgType::Confirmation,
       mbYes | mbNo | mbCancel,
       ModalResult::No,
       "Confirmation",
       {"_Oui", "_Non", "_Annuler"}},
      {1, MsgDlgType::Error, mbOK, ModalResult::OK, "Erreur", {"_Ok"}},
      {2, MsgDlgType::Warning, mbHelp | mbCancel | mbOK, ModalResult::Cancel, "Warning", {"_Ok", "_Cancel", "_Help"}},
      {2, MsgDlgType::Custom, mbYes | mbNo, ModalResult::Yes, "Orbeta", {"_Yes", "_No"}},
      {3,
       MsgDlgType::Error,
       mbAbort | mbCancel | mbOK,
       ModalResult::Abort,
       "Fehler",
       {"_OK", "_Abbrechen", "A_bbrechen"}},
      {3, MsgDlgType::Confirmation, mbNo | mbYes, ModalResult::Yes, "Best\u00e4tigung", {"_Ja", "_Nein"}},
      {3,
       MsgDlgType::Information,
       mbIgnore | mbRetry | mbNoToAll,
       ModalResult::Ignore,
       "Information",
       {"_Wiederholen", "_Ignorieren", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title + " " + std::to_string(c.buttons));
    Dictionary().SelectLanguage(c.language);
    std::string title;
    std::string text;
    std::vector<std::string> labels;
    Glib::ustring shownText;
    // The hook answers in place of a click and is called while the box is shown, so ShownBox()
    // inside it still finds the live box.
    test::AnswerMessageBoxes([&](const std::string& boxTitle, const std::string& boxText) {
      title = boxTitle;
      text = boxText;
      labels = Labels(*ShownBox());
      shownText = ShownBox()->Text();
      return c.answer;
    });
    // The message is Windows-1252 text; the literal is split because the hex escape would
    // otherwise take the following "e" as another hex digit.
    EXPECT_EQ(TranslatedMessageDlg("Donn\xE9"
                                   "es perdues ?",
                                   c.type, c.buttons),
              c.answer);
    // The title reaches the hook in Windows-1252, so it is converted before being compared with
    // the UTF-8 expectation.
    EXPECT_EQ(Cp1252ToUtf8(title), c.title);
    EXPECT_EQ(text,
              "Donn\xE9"
              "es perdues ?")
        << "given back as Windows-1252";
    EXPECT_EQ(shownText, "Donn\u00e9es perdues ?");
    EXPECT_EQ(labels, c.labels);
  }
}

TEST_F(MessageDialogTest, EscapeAndTheCloseButtonGiveCancelElseNoElseOk) {
  struct Case {
    unsigned buttons;
    ModalResult result;
  };
  const Case cases[] = {
      {mbYes | mbNo | mbCancel, ModalResult::Cancel},
      {mbYes | mbNo, ModalResult::No},
      {mbOK, ModalResult::OK},
      {mbAbort | mbRetry | mbIgnore, ModalResult::Cancel},
  };
  for (const GdkEventType how : {GDK_KEY_PRESS, GDK_DELETE})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.buttons) + (how == GDK_DELETE ? " closed" : " escaped"));
      // Must be connected before the call, because TranslatedMessageDlg does not return until the
      // box is answered.
      WhenShown([how](TMessageBox& box) { SendToBox(box, how); });
      EXPECT_EQ(TranslatedMessageDlg("?", MsgDlgType::Confirmation, c.buttons), c.result);
      EXPECT_EQ(ShownBox(), nullptr);
    }
}

TEST_F(MessageDialogTest, HelpRunsTheHookWithTheContextAndTheBoxStaysAtItsPlace) {
  Gtk::Window owner;
  test::FakeAdminHost host(owner);
  const std::vector<int>& helped = host.helpTopics;
  bool stayed = false;
  int x = -1;
  int y = -1;
  WhenShown([&](TMessageBox& box) {
    box.get_window()->get_root_origin(x, y);
    box.Buttons().back()->clicked();  // Help, always the last
    stayed = box.get_visible();
    box.Button(ModalResult::OK)->clicked();
  });
  // The box is placed with the fifth argument as its top and the sixth as its left: 40 and 30 give
  // x 30, y 40.
  EXPECT_EQ(TranslatedMessageDlg("?", MsgDlgType::Information, mbOK | mbHelp, {&host, 77}, 40, 30), ModalResult::OK);
  EXPECT_EQ(helped, std::vector<int>{77});
  EXPECT_TRUE(stayed);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 40);
}

}  // namespace
}  // namespace orbeta
