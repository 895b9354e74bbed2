// What the program logs under the GLib domain "orbeta" at the given levels, while it lives.
#pragma once

#include <glib.h>

#include <string>
#include <vector>

namespace orbeta::test {

class LogCapture {
 public:
  explicit LogCapture(GLogLevelFlags levels = G_LOG_LEVEL_WARNING)
      : handler_(g_log_set_handler("orbeta", levels, &LogCapture::Keep, this)) {}
  ~LogCapture() { g_log_remove_handler("orbeta", handler_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines;

 private:
  static void Keep(const gchar*, GLogLevelFlags, const gchar* message, gpointer self) {
    static_cast<LogCapture*>(self)->lines.push_back(message);
  }
  guint handler_;
};

}  // namespace orbeta::test
