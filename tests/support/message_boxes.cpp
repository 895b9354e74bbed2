#include "support/message_boxes.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <set>
#include <utility>

#include "language/message_dialog.h"
#include "platform/codepage.h"

namespace orbeta::test {
namespace {

struct Answering {
  std::function<ModalResult(const std::string&, const std::string&)> answer;
  sigc::connection watch;
  // Boxes whose click waits for its idle: the watch's next turns leave them alone.
  std::set<TMessageBox*> clicking;
};

Answering& State() {
  static Answering state;
  return state;
}

// The click runs from an idle of its own: what the button starts (another box, say) may run a
// loop, and the watch must go on meanwhile.
void Click(TMessageBox* shown, ModalResult result) {
  State().clicking.insert(shown);
  Glib::signal_idle().connect_once([shown, result] {
    State().clicking.erase(shown);
    TMessageBox* still = nullptr;  // the box may be gone by now
    for (Gtk::Window* window : Gtk::Window::list_toplevels())
      if (window == shown) still = shown;
    if (!still || !still->get_visible()) return;
    TMessageBox& box = *still;
    if (Gtk::Button* button = box.Button(result)) {
      button->clicked();
      return;
    }
    ADD_FAILURE() << "the box \"" << box.Text() << "\" has no button for result " << static_cast<int>(result);
    if (box.IsOpen())
      box.Close(result);
    else
      box.hide();
  });
}

bool AnswerShownBoxes() {
  for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
    auto* box = dynamic_cast<TMessageBox*>(window);
    if (!box || !box->get_visible() || box->ClosePending() || State().clicking.count(box)) continue;
    const ModalResult result = State().answer(Utf8ToCp1252(box->get_title().raw()), Utf8ToCp1252(box->Text().raw()));
    Click(box, result);
    return true;  // one box per turn: the click may close or open others
  }
  return true;
}

}  // namespace

void AnswerMessageBoxes(std::function<ModalResult(const std::string& title, const std::string& text)> answer) {
  ResetMessageBoxAnswers();
  State().answer = std::move(answer);
  State().watch = Glib::signal_timeout().connect(sigc::ptr_fun(&AnswerShownBoxes), 20);
}

void ResetMessageBoxAnswers() {
  State().watch.disconnect();
  State().answer = nullptr;
}

}  // namespace orbeta::test
