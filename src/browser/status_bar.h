// The status bar at the foot of the main window: the status icon, which tells the lock state
// and the navigation filter's last judgement, and the status text.
#pragma once

#include <gtkmm.h>

#include <functional>
#include <string>
#include <vector>

namespace orbeta {

class StatusBar {
 public:
  // `iconIndex` tells which of the status pictures the icon shows now.
  explicit StatusBar(std::function<int()> iconIndex);
  StatusBar(const StatusBar&) = delete;
  StatusBar& operator=(const StatusBar&) = delete;

  // The bar the window packs.
  Gtk::Box& Bar() { return statusBar_; }
  // The status pictures from the program's pictures.
  void LoadImages();

  // `text` is in the kiosk's code page; `refresh` repaints the bar at once.
  void SetText(const std::string& text, bool refresh);
  const std::string& Text() const { return statusText_; }
  void RepaintIcon() { statusIcon_.queue_draw(); }
  void Repaint() {
    statusBar_.queue_draw();
    statusIcon_.queue_draw();
  }

 private:
  bool OnStatusIconDraw(const Cairo::RefPtr<Cairo::Context>& cr);

  std::function<int()> iconIndex_;
  Gtk::Box statusBar_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::DrawingArea statusIcon_;
  Gtk::Label statusLabel_;
  std::vector<Glib::RefPtr<Gdk::Pixbuf>> statusImages_;
  std::string statusText_;
};

}  // namespace orbeta
