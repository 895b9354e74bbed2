// The kiosk's status for its owner: the answers to `status` and `status-json` on the kiosk's
// socket, and the metrics file written every 30 s (atomically) while the settings name one.
#pragma once

#include <glibmm.h>

#include <chrono>
#include <functional>
#include <string>

#include "app/kiosk_status.h"
#include "platform/message_socket.h"

namespace orbeta::browser {

// What the reporter asks of the main window.
struct StatusHooks {
  std::function<bool()> locked;
  std::function<std::string()> shownAddress;                         // Windows-1252
  std::function<std::chrono::steady_clock::time_point()> lastInput;  // of a visitor
};

class StatusReporter {
 public:
  explicit StatusReporter(StatusHooks hooks);
  ~StatusReporter() { metricsTimer_.disconnect(); }
  StatusReporter(const StatusReporter&) = delete;
  StatusReporter& operator=(const StatusReporter&) = delete;

  void AnswerOn(MessageSocket& socket);
  // Writes the metrics file at once and every 30 s; an empty name stops the writing.
  void SetMetricsFile(const std::string& path);
  KioskStatus Collect() const;

 private:
  bool WriteMetrics();

  StatusHooks hooks_;
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  std::string metricsFile_;
  bool metricsFailed_ = false;  // logged once until a write succeeds again
  sigc::connection metricsTimer_;
};

}  // namespace orbeta::browser
