// The pictures the settings name: the site pictures' strip, the logo's movie strip and the
// tool bar's background. A file that cannot be read is reported, and the kiosk goes on
// without it.
#pragma once

#include <gtkmm.h>

#include <optional>
#include <string>
#include <vector>

namespace orbeta {

using PictureList = std::vector<Glib::RefPtr<Gdk::Pixbuf>>;

// The picture in `file`, or null after reporting why it cannot be read, naming the setting
// (dictionary text `setting`) that gives the file.
Glib::RefPtr<Gdk::Pixbuf> LoadSettingsPicture(const std::string& file, int setting);
// Square site pictures cut from a strip as high as they are wide; the colour of the strip's
// top left pixel is transparent. Nothing when the file cannot be read.
std::optional<PictureList> LoadPictoStrip(const std::string& file);
// The logo animation's frames from a movie strip; nothing when the file cannot be read.
std::optional<PictureList> LoadMovieFrames(const std::string& file);
// The picture in `file` behind the boxes of `widget`; nothing changes when there is no file.
void SetBackgroundPicture(Gtk::Widget& widget, const std::string& file);
// The window's icon from `file`, when it names a picture; otherwise the icon stays.
void SetWindowIcon(Gtk::Window& window, const std::string& file);

}  // namespace orbeta
