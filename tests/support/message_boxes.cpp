#include "support/message_boxes.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <utility>

#include "ui/message_dialog.h"
#include "platform/codepage.h"

namespace orbeta::test {
namespace {

struct Answering {
  std::function<ModalResult(const std::string&, const std::string&)> answer;
  sigc::connection watch;
  // The box whose click is on its way: the watch may come round again before the click runs.
  TMessageBox* clicking = nullptr;
};

Answering& State() {
  static Answering state;
  return state;
}

// The click runs from an idle of its own: what the button starts (another box, say) may run a
// loop, and the watch must go on meanwhile.
void Click(TMessageBox* shown, ModalResult result) {
  State().clicking = shown;
  Glib::signal_idle().connect_once([shown, result] {
    State().clicking = nullptr;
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
    if (!box || box == State().clicking || !box->get_visible() || box->ClosePending()) continue;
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
  State().clicking = nullptr;
}

}  // namespace orbeta::test
