#include "browser/desktop_lock_dialogs.h"

#include <gtkmm.h>

#include "platform/codepage.h"

namespace orbeta {

DesktopLockHooks DesktopLockDialogs() {
  DesktopLockHooks hooks;
  hooks.showMessage = [](const std::string& text) {
    Gtk::MessageDialog box(Cp1252ToUtf8(text), false, Gtk::MESSAGE_ERROR);
    box.run();
  };
  hooks.chooseLibraryFile = [] {
    Gtk::FileChooserDialog chooser("libdwlgina3.so", Gtk::FILE_CHOOSER_ACTION_OPEN);
    auto filter = Gtk::FileFilter::create();
    filter->set_name("libdwlgina3.so");
    filter->add_pattern("libdwlgina3.so");
    chooser.add_filter(filter);
    chooser.add_button("_Cancel", Gtk::RESPONSE_CANCEL);
    chooser.add_button("_Open", Gtk::RESPONSE_OK);
    return chooser.run() == Gtk::RESPONSE_OK ? chooser.get_filename() : std::string();
  };
  return hooks;
}

}  // namespace orbeta
