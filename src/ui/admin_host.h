// The one interface through which the administration windows reach the main window: the
// settings dialog, the site and keyword editors, the add-site dialog, the icon chooser and the
// message boxes get it when they are made, and ask it for what they need. Tests give them a
// small fake host.
#pragma once

#include <gtkmm.h>

#include <string>
#include <vector>

#include "admin/settings_apply_host.h"

namespace orbeta {

class TDictionaryLoader;

class AdminHost : public SettingsApplyHost {
 public:
  // The window the administration windows open over.
  virtual Gtk::Window& Window() = 0;
  virtual void ShowHelp(int topic) = 0;
  virtual void ShowStatus(const std::string& text) = 0;
  // The site pictures as they are now (they change with the settings).
  virtual std::vector<Glib::RefPtr<Gdk::Pixbuf>> SiteImages() = 0;
  // The window's dictionary loader, whose language follows the language in use when the
  // languages editor renumbers it.
  virtual TDictionaryLoader& DictionaryLoader() = 0;
};

}  // namespace orbeta
