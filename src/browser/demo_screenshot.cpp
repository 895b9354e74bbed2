/*
 * Takes one screenshot after the first loaded page when ORBETA_SCREENSHOT is set and not empty: a
 * 1.5 s one-shot timer saves the root window as PNG, then calls close.
 */
#include "browser/demo_screenshot.h"

#include <cstdlib>
#include <string>

namespace orbeta {

void DemoScreenshot::PageLoaded() {
  const char* file = std::getenv("ORBETA_SCREENSHOT");
  if (!file || !*file || screenshotTaken_) return;
  screenshotTaken_ = true;
  screenshot_ = Glib::signal_timeout().connect(
      [this, path = std::string(file)] {
        const auto root = window_.get_screen()->get_root_window();
        if (auto shot = Gdk::Pixbuf::create(root, 0, 0, root->get_width(), root->get_height())) shot->save(path, "png");
        close_();
        return false;
      },
      1500);
}

}  // namespace orbeta
