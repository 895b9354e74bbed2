/*
 * Builds a snapshot of the kiosk's state from the window's hooks, the navigation counters and the
 * list files, and hands it out two ways: as the answers to the socket's "status" and "status-json"
 * questions, and as a metrics file rewritten on a GLib timer. Every answer and every write calls
 * Collect afresh, so no snapshot is kept between them. The file is written only after
 * SetMetricsFile names one.
 */
#include "browser/status_reporter.h"

#include <ctime>
#include <exception>

#include "app/admin_password.h"
#include "lists/list_state.h"
#include "navigation/visit_log.h"
#include "platform/atomic_file.h"
#include "platform/codepage.h"
#include "platform/event_log.h"
#include "platform/paths.h"
#include "ui/error_report.h"

namespace orbeta::browser {
namespace {

constexpr unsigned kMetricsSeconds = 30;

std::string HostOf(const std::string& utf8Address) {
  g_autoptr(GUri) uri = g_uri_parse(utf8Address.c_str(), G_URI_FLAGS_NONE, nullptr);
  const char* host = uri ? g_uri_get_host(uri) : nullptr;
  return host ? host : "";
}

// Truncates toward zero: 1.9 s gives 1.
template <typename Duration>
std::int64_t Seconds(Duration duration) {
  return std::chrono::duration_cast<std::chrono::seconds>(duration).count();
}

}  // namespace

StatusReporter::StatusReporter(StatusHooks hooks) : hooks_(std::move(hooks)) {}

void StatusReporter::AnswerOn(MessageSocket& socket) {
  socket.AddQuestion("status", [this] { return StatusLines(Collect()); });
  socket.AddQuestion("status-json", [this] { return StatusJson(Collect()); });
}

KioskStatus StatusReporter::Collect() const {
  // One `now` for both idle time and uptime, so the two are measured at the same instant.
  const auto now = std::chrono::steady_clock::now();
  KioskStatus status;
  status.locked = hooks_.locked();
  status.host = HostOf(Cp1252ToUtf8(hooks_.shownAddress()));
  status.idleSeconds = Seconds(now - hooks_.lastInput());
  status.visits = visitCount;
  status.refusals = refusalCount;
  status.rendererRestarts = rendererRestartCount;
  status.lists = {{"sites", Cp1252ToUtf8(ResolveFileName(CurrentSiteFile)), SiteListLoadedAt},
                  {"keywords", Cp1252ToUtf8(ResolveFileName(CurrentKeyFile)), KeyListLoadedAt}};
  status.version = ORBETA_VERSION;
  status.uptimeSeconds = Seconds(now - started_);
  return status;
}

void StatusReporter::SetMetricsFile(const std::string& path) {
  // The old timer goes first, so a second call never leaves two timers writing; the flag is
  // cleared so the new file's first failure is logged.
  metricsTimer_.disconnect();
  metricsFile_ = path;
  metricsFailed_ = false;
  if (path.empty()) return;
  // Written at once, so the file exists before the first 30 s tick.
  WriteMetrics();
  metricsTimer_ = Glib::signal_timeout().connect_seconds([this] { return WriteMetrics(); }, kMetricsSeconds);
}

// A failing write is logged, not shown: the visitor has nothing to do with it.
bool StatusReporter::WriteMetrics() {
  try {
    ReplaceFileAtomically(ResolveFileName(metricsFile_), StatusMetrics(Collect()));
    metricsFailed_ = false;
  } catch (const std::exception& error) {
    // Logs only when a success turns into a failure: three failed writes in a row give one
    // warning, and a success followed by a failure gives another.
    if (!std::exchange(metricsFailed_, true)) LogWarning(std::string("metrics file not written: ") + error.what());
  }
  // Always true: a failed write keeps the timer running for the next try.
  return true;
}

}  // namespace orbeta::browser
