/*
 * Runs modal windows each in its own nested main loop and keeps one stack of the running loops,
 * innermost last, where NestedLoop pushes null for a loop that is not a dialog. ShowModal pushes
 * the dialog, runs its loop until Close ends it, pops it and lets the loop below finish a close
 * asked while it was covered. Close on a dialog that is not innermost only records the result; the
 * hiding and quitting wait until the loops above have returned, because an outer loop cannot
 * return before its inner ones.
 */
#include "ui/modal_dialog.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "language/text_ids.h"
#include "ui/captions.h"
#include "ui/error_report.h"

namespace orbeta {
namespace {

// The running modal loops, innermost last; null stands for a loop that is not a ModalDialog.
std::vector<ModalDialog*>& Running() {
  static std::vector<ModalDialog*> running;
  return running;
}

bool IsInnermost(const ModalDialog* dialog) { return !Running().empty() && Running().back() == dialog; }

}  // namespace

ModalDialog::ModalDialog(Gtk::Window& owner) : Gtk::Window(Gtk::WINDOW_TOPLEVEL), owner_(owner) {
  set_modal(true);
  set_transient_for(owner);
  set_position(Gtk::WIN_POS_CENTER_ON_PARENT);
  set_type_hint(Gdk::WINDOW_TYPE_HINT_DIALOG);
  set_skip_taskbar_hint(true);
  set_skip_pager_hint(true);
  signal_delete_event().connect(sigc::mem_fun(*this, &ModalDialog::OnDeleteEvent), false);
}

ModalDialog::~ModalDialog() {
  closeTimer_.disconnect();
  auto& running = Running();
  running.erase(std::remove(running.begin(), running.end(), this), running.end());
}

int ModalDialog::RunningLoops() { return static_cast<int>(Running().size()); }

ModalDialog* ModalDialog::Innermost() {
  const auto& running = Running();
  // Null entries and dialogs already closed are skipped.
  const auto found = std::find_if(running.rbegin(), running.rend(), [](ModalDialog* d) { return d && d->open_; });
  return found == running.rend() ? nullptr : *found;
}

ModalResult ModalDialog::ShowModal() {
  // A second call while open returns None at once without nesting.
  if (open_) return ModalResult::None;
  result_ = ModalResult::None;
  closeAsked_ = false;
  open_ = true;
  shownAt_ = std::chrono::steady_clock::now();
  OnShowModal();
  // With a positive delay the dialog cancels itself after that many milliseconds; returning false
  // makes the timer fire once.
  if (closeDelay_.count() > 0) {
    closeTimer_ = Glib::signal_timeout().connect(
        [this] {
          Close(ModalResult::Cancel);
          return false;
        },
        static_cast<unsigned>(closeDelay_.count()));
  }
  Running().push_back(this);
  show();
  present();
  // When Close was already asked, no loop is run.
  if (!closeAsked_) {
    loop_ = Glib::MainLoop::create();
    loop_->run();
    loop_.reset();
  }
  closeTimer_.disconnect();
  Running().pop_back();
  LoopReturned();
  return result_;
}

std::chrono::milliseconds ModalDialog::ShownFor() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - shownAt_);
}

void ModalDialog::CloseAll(ModalResult result) {
  // A copy is walked innermost first; a dialog that is not innermost only records its close and
  // finishes when the loops above it return.
  const std::vector<ModalDialog*> running = Running();
  for (auto dialog = running.rbegin(); dialog != running.rend(); ++dialog)
    if (*dialog) (*dialog)->Close(result);
}

void ModalDialog::Close(ModalResult result) {
  // Repeated closes are ignored, so the first result stays.
  if (!open_ || closeAsked_) return;
  closeAsked_ = true;
  result_ = result;
  closeTimer_.disconnect();
  if (IsInnermost(this)) FinishClose();
}

void ModalDialog::FinishClose() {
  open_ = false;
  hide();
  RedrawUncovered();
  // loop_ is null when the close came before a loop was created.
  if (loop_) loop_->quit();
}

// The windows below draw again what this one covered: the X server's exposure alone leaves the
// web view's part unpainted until something else repaints it.
void ModalDialog::RedrawUncovered() {
  for (Gtk::Window* window : Gtk::Window::list_toplevels())
    if (window != this && window->get_visible()) window->queue_draw();
}

// The loop above has returned: a window below it that was asked to close meanwhile closes now.
void ModalDialog::LoopReturned() {
  auto& running = Running();
  if (running.empty()) return;
  ModalDialog* below = running.back();
  // Only one level is checked, but the chain continues: that dialog's loop then returns and its
  // ShowModal calls LoopReturned for the next one down.
  if (below && below->open_ && below->closeAsked_) below->FinishClose();
}

bool ModalDialog::OnDeleteEvent(GdkEventAny*) {
  // Returning true stops GTK from destroying the window; OnCloseButton decides what closing means.
  OnCloseButton();
  return true;
}

// The null entry keeps dialogs below from counting as innermost, so their closes wait for this
// loop.
NestedLoop::NestedLoop() { Running().push_back(nullptr); }

NestedLoop::~NestedLoop() {
  auto& running = Running();
  // The nearest null entry goes; std::next(last).base() turns the reverse iterator into the
  // forward iterator of that entry.
  auto last = std::find(running.rbegin(), running.rend(), nullptr);
  if (last != running.rend()) running.erase(std::next(last).base());
  ModalDialog::LoopReturned();
}

void ModalDialog::AddOkCancelRow(Gtk::Box& body, Gtk::ButtonBox& row, Gtk::Button& ok, Gtk::Button& cancel,
                                 std::function<void()> onOk) {
  CaptionOkCancel(ok, cancel);
  for (Gtk::Button* button : {&ok, &cancel}) {
    button->set_use_underline(true);
    row.add(*button);
  }
  row.set_layout(Gtk::BUTTONBOX_END);
  row.set_spacing(6);
  body.pack_end(row, Gtk::PACK_SHRINK);
  ok.set_can_default(true);
  set_default(ok);
  if (onOk) {
    // With onOk, OK runs it through Guarded instead of closing, so the caller decides whether to
    // close.
    ok.signal_clicked().connect([onOk = std::move(onOk)] { Guarded(onOk); });
  } else {
    ok.signal_clicked().connect([this] { Close(ModalResult::OK); });
  }
  cancel.signal_clicked().connect([this] { Close(ModalResult::Cancel); });
}

void ModalDialog::CaptionOkCancel(Gtk::Button& ok, Gtk::Button& cancel) {
  ok.set_label(MnemonicCaption(text::kOk));
  cancel.set_label(MnemonicCaption(text::kCancel));
}

}  // namespace orbeta
