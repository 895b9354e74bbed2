/*
 * A status bar with a 20-pixel LED icon and an ellipsized text label. SetText stores the latest
 * text and writes it at once only when it is forced or no throttle timer runs. Otherwise
 * WriteWaitingText writes it when the timer fires, and the timer ends at the first tick with
 * nothing waiting. The icon is drawn from the LEDS strip at the index the callback returns.
 */
#include "browser/status_bar.h"

#include "ui/picture_resources.h"
#include "platform/codepage.h"

namespace orbeta {

StatusBar::StatusBar(std::function<int()> iconIndex) : iconIndex_(std::move(iconIndex)) {
  statusIcon_.set_size_request(20, 20);
  statusIcon_.signal_draw().connect(sigc::mem_fun(*this, &StatusBar::OnStatusIconDraw));
  statusLabel_.set_xalign(0);
  statusLabel_.set_ellipsize(Pango::ELLIPSIZE_END);
  statusBar_.pack_start(statusIcon_, Gtk::PACK_SHRINK, 2);
  statusBar_.pack_start(statusLabel_, Gtk::PACK_EXPAND_WIDGET, 4);
}

void StatusBar::LoadImages() {
  statusImages_ = browser::CutStrip(browser::LoadPicResource("LEDS"), browser::kLedImageSize);
}

void StatusBar::SetText(const std::string& text, bool refresh) {
  statusText_ = text;
  textWaiting_ = true;
  // A forced refresh writes immediately even while the timer runs; the timer still fires later and
  // stops if nothing new came.
  if (refresh || !textTimer_.connected()) WriteWaitingText();
  if (refresh) Repaint();
}

// Writes the waiting text; the texts of the next kTextIntervalMs wait, and the latest of them
// is written then. False (the timer ends) when none came.
bool StatusBar::WriteWaitingText() {
  if (!textWaiting_) return false;
  textWaiting_ = false;
  statusLabel_.set_text(Cp1252ToUtf8(statusText_));
  if (!textTimer_.connected())
    textTimer_ = Glib::signal_timeout().connect(sigc::mem_fun(*this, &StatusBar::WriteWaitingText), kTextIntervalMs);
  return true;
}

bool StatusBar::OnStatusIconDraw(const Cairo::RefPtr<Cairo::Context>& cr) {
  // An index past the strip, or a negative one, which becomes a very large size_t, draws nothing.
  const auto index = static_cast<std::size_t>(iconIndex_());
  if (index < statusImages_.size()) {
    Gdk::Cairo::set_source_pixbuf(cr, statusImages_[index], 1, 1);
    cr->paint();
  }
  // True stops any further draw handlers for the icon.
  return true;
}

}  // namespace orbeta
