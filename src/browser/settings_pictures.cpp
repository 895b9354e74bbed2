/*
 * Loads the pictures the settings name, resolving each file name through ResolveFileName.
 * LoadSettingsPicture reports a read error, naming the setting's dictionary text and the file, and
 * returns null. The strip loaders build on it and cut the picture into frames with CutStrip. The
 * background and icon setters check that the file exists first, and leave the widget unchanged
 * when it does not.
 */
#include "browser/settings_pictures.h"

#include "language/dictionary.h"
#include "language/message_texts.h"
#include "language/text_ids.h"
#include "ui/error_report.h"
#include "ui/picture_resources.h"
#include "platform/paths.h"

namespace orbeta {

Glib::RefPtr<Gdk::Pixbuf> LoadSettingsPicture(const std::string& file, int setting) {
  try {
    return Gdk::Pixbuf::create_from_file(ResolveFileName(file));
  } catch (const Glib::Error& error) {
    ReportError(FailureText(text::kPictureNotRead, Dictionary().GetText(setting) + " (" + file + "):", error.what()));
    return {};
  }
}

std::optional<PictureList> LoadPictoStrip(const std::string& file) {
  auto strip = LoadSettingsPicture(file, text::kPictosFileSetting);
  if (!strip) return std::nullopt;
  const guint8* first = strip->get_pixels();
  // add_alpha with a substitute colour makes every pixel with the top-left pixel's RGB fully
  // transparent.
  strip = strip->add_alpha(true, first[0], first[1], first[2]);
  // The frame width equals the strip's height, so each cut picture is square.
  return browser::CutStrip(strip, strip->get_height());
}

std::optional<PictureList> LoadMovieFrames(const std::string& file) {
  const auto strip = LoadSettingsPicture(file, text::kMovieSetting);
  if (!strip) return std::nullopt;
  return browser::CutStrip(strip, browser::kLogoFrameWidth);
}

void SetBackgroundPicture(Gtk::Widget& widget, const std::string& file) {
  // An empty or absent file is skipped silently; unlike the loaders above, nothing is reported.
  if (file.empty() || !FileExists(ResolveFileName(file))) return;
  auto css = Gtk::CssProvider::create();
  // The rule's selector is `box`, so it takes effect only where the widget's own CSS node is a
  // box.
  css->load_from_data("box { background-image: url(\"" + Glib::filename_to_uri(ResolveFileName(file)) + "\"); }");
  widget.get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

void SetWindowIcon(Gtk::Window& window, const std::string& file) {
  if (file.empty() || !FileExists(ResolveFileName(file))) return;
  try {
    window.set_icon_from_file(ResolveFileName(file));
  } catch (const Glib::Error&) {
  }
}

}  // namespace orbeta
