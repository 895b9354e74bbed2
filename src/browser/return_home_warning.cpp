#include "browser/return_home_warning.h"

#include <atk/atk.h>

#include "app/return_home_countdown.h"
#include "language/dictionary.h"
#include "platform/codepage.h"
#include "ui/error_report.h"

namespace orbeta::browser {
namespace {

constexpr int kCountdownText = 1000;  // "This session ends in %s s. Touch the screen or press a key to continue."

constexpr char kStyle[] =
    ".orbeta-warning-layer { background-color: rgba(0, 0, 0, 0.6); }"
    ".orbeta-warning-text { background-color: #ffffff; color: #000000; font-size: 24pt; padding: 32px; }";

void Style(Gtk::Widget& widget, const char* styleClass) {
  static const Glib::RefPtr<Gtk::CssProvider> css = [] {
    auto provider = Gtk::CssProvider::create();
    provider->load_from_data(kStyle);
    return provider;
  }();
  widget.get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  widget.get_style_context()->add_class(styleClass);
}

// Presses, touches, the wheel and real pointer moves; not what GTK makes up itself.
bool IsVisitorInput(const GdkEvent& event) {
  switch (event.type) {
    case GDK_KEY_PRESS:
    case GDK_BUTTON_PRESS:
    case GDK_TOUCH_BEGIN:
    case GDK_SCROLL:
      return true;
    case GDK_MOTION_NOTIFY:
      return !event.motion.send_event;
    default:
      return false;
  }
}

}  // namespace

ReturnHomeWarning::ReturnHomeWarning(std::function<void()> visitorInput)
    : visitorInput_(std::move(visitorInput)), hook_([this](GdkEvent* event) { return OnEvent(*event); }) {
  Style(layer_, "orbeta-warning-layer");
  Style(text_, "orbeta-warning-text");
  text_.set_line_wrap(true);
  text_.set_justify(Gtk::JUSTIFY_CENTER);
  text_.set_max_width_chars(40);
  text_.set_halign(Gtk::ALIGN_CENTER);
  text_.set_valign(Gtk::ALIGN_CENTER);
  layer_.add(text_);
  text_.show();
  layer_.set_no_show_all(true);
  layer_.hide();
  // Screen readers announce an alert as soon as it shows, as a page's aria-live region.
  atk_object_set_role(layer_.get_accessible()->gobj(), ATK_ROLE_ALERT);
}

void ReturnHomeWarning::Show(int secondsLeft) {
  const Glib::ustring text = Cp1252ToUtf8(CountdownText(Dictionary().GetText(kCountdownText), secondsLeft));
  text_.set_text(text);
  if (Shown()) return;
  atk_object_set_name(layer_.get_accessible()->gobj(), text.c_str());
  layer_.show();
}

void ReturnHomeWarning::Hide() { layer_.hide(); }

// Any input ends the warning; the key or press that ends it goes no further, so that it types
// or clicks nothing the visitor did not see.
bool ReturnHomeWarning::OnEvent(const GdkEvent& event) {
  if (!Shown() || !IsVisitorInput(event)) return false;
  Guarded([this] { visitorInput_(); });
  return event.type == GDK_KEY_PRESS || event.type == GDK_BUTTON_PRESS || event.type == GDK_TOUCH_BEGIN;
}

}  // namespace orbeta::browser
