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
  ~StatusBar() { textTimer_.disconnect(); }
  StatusBar(const StatusBar&) = delete;
  StatusBar& operator=(const StatusBar&) = delete;

  // The bar the window packs.
  Gtk::Box& Bar() { return statusBar_; }
  // The status pictures from the program's pictures.
  void LoadImages();

  // `text` is in the kiosk's code page; `refresh` repaints the bar at once. Texts that follow
  // each other faster than anyone reads them (one a navigation, while pages go on by
  // themselves) reach the bar at most every kTextIntervalMs, the latest last: each shown text
  // lays the window out again. Text() is always the latest.
  void SetText(const std::string& text, bool refresh);
  const std::string& Text() const { return statusText_; }
  void RepaintIcon() { statusIcon_.queue_draw(); }
  void Repaint() {
    statusBar_.queue_draw();
    statusIcon_.queue_draw();
  }

 private:
  bool OnStatusIconDraw(const Cairo::RefPtr<Cairo::Context>& cr);
  bool WriteWaitingText();
  static constexpr unsigned kTextIntervalMs = 100;

  std::function<int()> iconIndex_;
  Gtk::Box statusBar_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::DrawingArea statusIcon_;
  Gtk::Label statusLabel_;
  std::vector<Glib::RefPtr<Gdk::Pixbuf>> statusImages_;
  std::string statusText_;
  sigc::connection textTimer_;  // runs while texts come faster than kTextIntervalMs
  bool textWaiting_ = false;    // statusText_ is not on the bar yet
};

}  // namespace orbeta
