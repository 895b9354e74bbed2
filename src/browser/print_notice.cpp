/*
 * Print shows a dictionary notice in a pop-up centred on the owner window and turns the Print
 * button off through the callback. It then runs the GTK main loop until a one-shot 5000 ms timer
 * sets a flag, and only after that has the web engine print. Finally it turns the button back on
 * and destroys the pop-up.
 */
#include "browser/print_notice.h"

#include "language/dictionary.h"
#include "platform/codepage.h"

namespace orbeta {
namespace {

constexpr int kPrintDelayMs = 5000;

}  // namespace

PrintNotice::PrintNotice(Gtk::Window& owner, browser::WebEngine& browser, std::function<void(bool enabled)> enablePrint)
    : owner_(owner), wb_(browser), enablePrint_(std::move(enablePrint)) {}

void PrintNotice::Print() {
  ShowUserMessage(Dictionary().GetText(249));
  enablePrint_(false);
  // The nested main loop below can run a second Print; the flag makes that call skip both the wait
  // and the printing.
  if (!printWaiting_) {
    printWaiting_ = true;
    printDelayElapsed_ = false;
    stm_ = Glib::signal_timeout().connect(
        [this] {
          printDelayElapsed_ = true;
          // Returning false makes the timeout fire once and then disconnect.
          return false;
        },
        kPrintDelayMs);
    while (!printDelayElapsed_) Gtk::Main::iteration();
    printWaiting_ = false;
    wb_.Print();  // silent: to the default printer, or into the file ORBETA_PRINT_TO_FILE names
  }
  enablePrint_(true);
  HideUserMessage();
}

void PrintNotice::ShowUserMessage(const std::string& text) {
  if (!userMessage_) {
    userMessage_ = std::make_unique<Gtk::Window>(Gtk::WINDOW_POPUP);
    userMessage_->set_transient_for(owner_);
    userMessage_->set_position(Gtk::WIN_POS_CENTER_ON_PARENT);
    userMessage_->set_default_size(310, 72);
    userMessage_->set_border_width(3);
  }
  // remove() drops the previous label, so a new message replaces the old one instead of sitting
  // beside it.
  userMessage_->remove();
  auto* label = Gtk::make_managed<Gtk::Label>();
  // The text is converted from CP1252 and then escaped, so any markup characters in it show as
  // written inside the bold tags.
  label->set_markup("<b>" + Glib::Markup::escape_text(Cp1252ToUtf8(text)) + "</b>");
  userMessage_->add(*label);
  userMessage_->show_all();
}

}  // namespace orbeta
