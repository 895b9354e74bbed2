/*
 * Builds a modal dialog over the owner with the logo and one label per line: program version,
 * kernel name and release from uname, total memory from sysinfo, engine version, and credits. It
 * then blocks until the dialog is answered.
 */
#include "browser/about_box.h"

#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include "ui/picture_resources.h"
#include "browser/web_engine.h"
#include "language/dictionary.h"
#include "ui/captions.h"

namespace orbeta {
void ShowAboutBox(Gtk::Window& owner) {
  // The third argument makes the dialog modal to its owner.
  Gtk::Dialog box(Caption(160) + " Orbeta" + Caption(135), owner, true);
  auto& area = *box.get_content_area();
  area.set_spacing(6);
  area.set_border_width(12);
  auto* logo = Gtk::make_managed<Gtk::Image>();
  browser::LoadPicResource(1001, *logo);
  area.pack_start(*logo, Gtk::PACK_SHRINK);
  struct utsname system {};
  ::uname(&system);
  struct sysinfo memory {};
  ::sysinfo(&memory);
  // sysinfo counts totalram in units of mem_unit bytes, so the product is taken before dividing.
  // For example, 2,000,000 units of 4096 bytes give 8,000,000 KB.
  const unsigned long long kb = static_cast<unsigned long long>(memory.totalram) * memory.mem_unit / 1024;
  for (const Glib::ustring& line : {Caption(205) + ORBETA_VERSION, Caption(206) + ORBETA_VERSION,
                                    Glib::ustring(system.sysname) + " " + system.release,
                                    Caption(209) + Glib::ustring::format(std::fixed, kb) + " KB",
                                    Glib::ustring("WebKitGTK ") + browser::WebEngine::BrowserVersion(),
                                    Caption(207) + "Orbeta kiosk team", Caption(208) + "WebKitGTK and GTK"})
    area.pack_start(*Gtk::make_managed<Gtk::Label>(line), Gtk::PACK_SHRINK);
  box.add_button(Caption(200), Gtk::RESPONSE_OK);
  box.show_all();
  // run blocks until a response. The dialog is a local object, so it goes away when the function
  // returns.
  box.run();
}

}  // namespace orbeta
