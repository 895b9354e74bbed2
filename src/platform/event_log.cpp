#include "platform/event_log.h"

#include <glib.h>

#include "platform/codepage.h"

namespace orbeta {
namespace {

void Log(GLogLevelFlags level, const std::string& text) {
  // Through the default handler, which writes to the journal or standard error.
  g_log("orbeta", level, "%s", AsUtf8(text).c_str());
}

}  // namespace

void LogEvent(const std::string& text) { Log(G_LOG_LEVEL_MESSAGE, text); }

void LogWarning(const std::string& text) { Log(G_LOG_LEVEL_WARNING, text); }

}  // namespace orbeta
