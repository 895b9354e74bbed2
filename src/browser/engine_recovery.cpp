// The engine adapter's part in fresh sessions and failing pages: clearing a visitor's data into
// a new web process, the memory limit of web processes, the kiosk's page for a page that
// cannot be reached and the retries that bring the page back, and the kiosk's refusal of a
// page whose certificate is not trusted.
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "browser/engine_history.h"
#include "browser/web_engine.h"
#include "platform/codepage.h"
#include "platform/event_log.h"

namespace orbeta::browser {

namespace {

// A web process may use half the machine's memory, at least 512 MB and at most 2 GB
// (ORBETA_WEB_MEMORY_MB sets another limit); one that grows past it is killed, so that a
// runaway page ends instead of starving the kiosk.
unsigned WebProcessMemoryLimitMb() {
  if (const char* set = std::getenv("ORBETA_WEB_MEMORY_MB")) {
    const long mb = std::strtol(set, nullptr, 10);
    if (mb >= 64) return static_cast<unsigned>(mb);
  }
  const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
  const unsigned long long total = pages > 0 && pageSize > 0 ? (1ULL * pages * pageSize) >> 20 : 4096;
  return static_cast<unsigned>(std::clamp<unsigned long long>(total / 2, 512, 2048));
}

constexpr char kEmptyOwnPage[] = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body></body></html>";

struct ClearWatch {
  std::weak_ptr<char> alive;
  WebEngine* engine;
};

}  // namespace

void WebEngine::ClearBrowsingData(std::function<void()> done) {
  LeavePage();
  pagesInSession_ = 0;
  // The next visitor's view, made now when none was made ready or it still waits for a quiet
  // moment: in a context of its own.
  StopNextSessionTimer();
  if (!nextSession_.view || nextSession_.ended) {
    g_autoptr(WebKitWebContext) context = NewSessionContext();
    StartView(nextSession_, context);
  }
  if (!TakeNextSessionView()) {
    webkit_web_view_terminate_web_process(view_);
    ForgetHistory();
  }
  cleared_ = std::move(done);
  clearing_ = true;
  WebKitWebsiteDataManager* data = webkit_web_context_get_website_data_manager(webkit_web_view_get_context(view_));
  webkit_website_data_manager_clear(
      data, WEBKIT_WEBSITE_DATA_ALL, 0, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer pointer) {
        auto* w = static_cast<ClearWatch*>(pointer);
        webkit_website_data_manager_clear_finish(WEBKIT_WEBSITE_DATA_MANAGER(source), result, nullptr);
        if (!w->alive.expired()) w->engine->DataCleared();
        delete w;
      },
      new ClearWatch{alive_, this});
}

void WebEngine::KeepNextSessionReady(bool keep) {
  keepNextSession_ = keep;
  if (keep) return;
  StopNextSessionTimer();
  DropStartedView(nextSession_);
}

// A visitor's own page has loaded: the next visitor's view starts its web process while the
// visitor reads, rather than at the return home. The first page of a session is the home page,
// on which a kiosk may wait for hours; only a visitor's use makes a fresh session come.
void WebEngine::PrepareNextSession() {
  pagesInSession_ = std::min(pagesInSession_ + 1, 2);
  if (pagesInSession_ < 2 || !keepNextSession_ || nextSessionTimer_) return;
  if (nextSession_.view && !nextSession_.ended) return;
  StartNextSessionWhenQuiet(kQuietMs);
}

// Starting a web process takes a core for a while: while pages keep coming (a visitor on the
// move, a page that goes on to the next), it would slow each of them down. It starts once no
// page has started loading for kQuietMs.
void WebEngine::StartNextSessionWhenQuiet(unsigned delayMs) {
  nextSessionTimer_ = g_timeout_add_full(
      G_PRIORITY_LOW, delayMs,
      [](gpointer data) -> gboolean {
        auto* self = static_cast<WebEngine*>(data);
        self->nextSessionTimer_ = 0;
        const std::int64_t quietMs = (g_get_monotonic_time() - self->lastLoadStart_) / 1000;
        if (quietMs < kQuietMs)
          self->StartNextSessionWhenQuiet(static_cast<unsigned>(kQuietMs - quietMs));
        else
          self->StartNextSessionView();
        return G_SOURCE_REMOVE;
      },
      this, nullptr);
}

void WebEngine::StartNextSessionView() {
  g_autoptr(WebKitWebContext) context = NewSessionContext();
  StartView(nextSession_, context);
}

void WebEngine::StopNextSessionTimer() {
  if (nextSessionTimer_) g_source_remove(std::exchange(nextSessionTimer_, 0));
}

// The view made for the next session takes the place of the last visitor's, whose web process
// ends with it; that view's history is empty.
bool WebEngine::TakeNextSessionView() {
  bool startingPageToCome = false;
  WebKitWebView* next = TakeStartedView(nextSession_, startingPageToCome);
  if (!next) return false;
  const bool focused = gtk_widget_is_focus(GTK_WIDGET(view_));
  webkit_web_view_terminate_web_process(view_);
  WatchDownloadsOf(next);  // before the old view, which may hold the last of its context, goes
  ReleaseView();
  view_ = next;
  startingPage_ = startingPageToCome;
  ConnectView();
  if (focused) gtk_widget_grab_focus(GTK_WIDGET(view_));
  return true;
}

// For the shared web context of every engine (web_engine.cpp); the caller frees it.
WebKitMemoryPressureSettings* NewWebProcessMemorySettings() {
  WebKitMemoryPressureSettings* memory = webkit_memory_pressure_settings_new();
  webkit_memory_pressure_settings_set_memory_limit(memory, WebProcessMemoryLimitMb());
  webkit_memory_pressure_settings_set_kill_threshold(memory, 1.0);
  webkit_memory_pressure_settings_set_poll_interval(memory, 5.0);
  return memory;
}

void WebEngine::ShowOwnPage(const std::string& utf8Html, const std::string& address) {
  StopRetry();
  const std::string utf8 = Cp1252ToUtf8(address);
  approvedLoad_ = utf8;
  ownPage_ = true;
  webkit_web_view_load_alternate_html(view_, utf8Html.c_str(), utf8.c_str(), utf8.c_str());
}

// The kiosk's page under the address; a web address is loaded again after a delay that grows
// while it keeps failing.
void WebEngine::OnUnreachable(const std::string& utf8Address, bool retry) {
  if (utf8Address != retryAddress_) retryBackoff_.Reset();
  const std::string address = Utf8ToCp1252(utf8Address);
  ShowOwnPage(UnreachablePage(address), address);
  const std::string scheme = utf8Address.substr(0, utf8Address.find(':'));
  if (!retry || (scheme != "http" && scheme != "https")) return;
  retryAddress_ = utf8Address;
  ScheduleRetry(static_cast<unsigned>(retryBackoff_.Next().count()));
}

// The kiosk's refusal under the address; an empty page when it has none. The address is never
// loaded again by itself: a certificate does not become trusted by waiting.
void WebEngine::OnCertificateRefused(const std::string& utf8Address, unsigned problems) {
  const std::string address = Utf8ToCp1252(utf8Address);
  std::string page;
  try {
    if (CertificateRefused) page = CertificateRefused(address, problems);
  } catch (const std::exception& error) {
    LogWarning(std::string("the refusal page of a certificate cannot be made: ") + error.what());
  } catch (...) {
    LogWarning("the refusal page of a certificate cannot be made");
  }
  ShowOwnPage(page.empty() ? kEmptyOwnPage : page, address);
}

void WebEngine::ScheduleRetry(unsigned ms) {
  retryTimer_ = g_timeout_add(
      ms,
      [](gpointer data) -> gboolean {
        auto* self = static_cast<WebEngine*>(data);
        self->retryTimer_ = 0;
        self->RetryUnreachable();
        return G_SOURCE_REMOVE;
      },
      this);
}

void WebEngine::RetryUnreachable() {
  // The visitor has gone elsewhere meanwhile.
  const char* shown = webkit_web_view_get_uri(view_);
  if (!shown || retryAddress_ != shown) return StopRetry();
  // A load under way (the visitor's, or the kiosk's page itself) goes first.
  if (webkit_web_view_is_loading(view_)) return ScheduleRetry(1000);
  approvedLoad_ = retryAddress_;
  webkit_web_view_load_uri(view_, retryAddress_.c_str());
}

void WebEngine::StopRetry() {
  if (retryTimer_) g_source_remove(std::exchange(retryTimer_, 0));
  retryAddress_.clear();
}

}  // namespace orbeta::browser
