// The engine adapter's part in web processes and history: views made with their web process
// before an engine needs them (the first engine's, a fresh session's), the empty page a view's
// process starts on, and the blank history that a fresh visitor session restores.
#include "browser/engine_history.h"

#include <webkit2/webkit2.h>

#include <utility>

#include "browser/local_pages.h"
#include "browser/page_script.h"

namespace orbeta::browser {

// web_engine.cpp
WebKitSettings* NewEngineSettings();
WebKitMemoryPressureSettings* NewWebProcessMemorySettings();  // engine_recovery.cpp
void ReleaseUnlistedViewChildren();                           // engine_children.cpp

// Data stores kept in memory only: nothing a visitor does reaches the disk.
WebKitWebContext* NewSessionContext() {
  g_autoptr(WebKitWebsiteDataManager) data = webkit_website_data_manager_new_ephemeral();
  g_autoptr(WebKitMemoryPressureSettings) memory = NewWebProcessMemorySettings();
  // Pages whose certificate is not trusted fail to load (guarantee 9).
  webkit_website_data_manager_set_tls_errors_policy(data, WEBKIT_TLS_ERRORS_POLICY_FAIL);
  auto* made = WEBKIT_WEB_CONTEXT(
      g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", data, "memory-pressure-settings", memory, nullptr));
  ServeLocalPages(made);
  return made;
}

WebKitWebContext* SharedContext() {
  static WebKitWebContext* context = [] {
    ReleaseUnlistedViewChildren();
    return NewSessionContext();
  }();
  return context;
}

extern const char kStartingPage[] = "orbeta://start/";

namespace {

// The history of a view that has shown one empty page. Restoring it empties a view's history:
// WebKit keeps a view's list as it is when it is given a state without any page.
WebKitWebViewSessionState*& BlankSession() {
  static WebKitWebViewSessionState* session = nullptr;
  return session;
}

// A hidden view beside `view`, in its web process, shows the empty page and goes; it starts that
// process when there is none yet. The first one's history is the blank session.
void ShowBlankBeside(WebKitWebView* view) {
  WebKitWebView* blank =
      WEBKIT_WEB_VIEW(g_object_ref_sink(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", view, nullptr)));
  g_signal_connect(blank, "load-changed", G_CALLBACK(+[](WebKitWebView* loaded, WebKitLoadEvent event, gpointer) {
                     if (event != WEBKIT_LOAD_FINISHED) return;
                     if (!BlankSession()) BlankSession() = webkit_web_view_get_session_state(loaded);
                     g_idle_add_once([](gpointer done) { g_object_unref(done); }, loaded);
                   }),
                   nullptr);
  webkit_web_view_load_uri(blank, "about:blank");
}

// Asking for the starting page has made the view's page in the web process; the page itself is
// refused.
gboolean RefuseStartingPage(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                            StartedView* started) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  started->pageToCome = false;
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

void StartedViewEnded(WebKitWebView*, WebKitWebProcessTerminationReason, StartedView* started) {
  started->ended = true;
}

}  // namespace

void PrepareBlankSession(WebKitWebView* view) {
  static bool started = false;
  if (!BlankSession() && !std::exchange(started, true)) ShowBlankBeside(view);
}

StartedView& FirstStartedView() {
  static StartedView started;
  return started;
}

void DropStartedView(StartedView& started) {
  if (!started.view) return;
  g_signal_handlers_disconnect_by_data(started.view, &started);
  gtk_widget_destroy(GTK_WIDGET(started.view));
  g_clear_object(&started.view);
  started = StartedView{};
}

// The view, made with an engine's settings and page script, asks for the starting page: that
// makes the web process and the view's page in it before an engine needs them.
void StartView(StartedView& started, WebKitWebContext* context) {
  if (started.ended) DropStartedView(started);
  if (started.view) return;
  g_autoptr(WebKitSettings) settings = NewEngineSettings();
  g_autoptr(WebKitUserContentManager) content = NewPageScriptContent();
  started.view = WEBKIT_WEB_VIEW(g_object_ref_sink(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings", settings, "user-content-manager", content, nullptr)));
  g_signal_connect(started.view, "decide-policy", G_CALLBACK(RefuseStartingPage), &started);
  g_signal_connect(started.view, "web-process-terminated", G_CALLBACK(StartedViewEnded), &started);
  started.pageToCome = true;
  started.ended = false;
  webkit_web_view_load_uri(started.view, kStartingPage);
}

WebKitWebView* TakeStartedView(StartedView& started, bool& startingPageToCome) {
  if (started.ended) DropStartedView(started);
  if (started.view) g_signal_handlers_disconnect_by_data(started.view, &started);
  startingPageToCome = std::exchange(started.pageToCome, false);
  return std::exchange(started.view, nullptr);
}

void StartFirstWebProcess() { StartView(FirstStartedView()); }

void WebEngine::StartWebProcess() {
  if (!std::exchange(processStarted_, true) && !webkit_web_view_get_uri(view_)) ShowBlankBeside(view_);
}

bool WebEngine::CanForgetHistory() { return BlankSession() != nullptr; }

void WebEngine::ForgetHistory() {
  if (WebKitWebViewSessionState* blank = BlankSession()) {
    webkit_web_view_restore_session_state(view_, blank);
    return;
  }
  // Not ready yet: the state of a view that has shown nothing empties what it can.
  g_autoptr(WebKitWebView) empty = WEBKIT_WEB_VIEW(g_object_ref_sink(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", webkit_web_view_get_context(view_), nullptr)));
  g_autoptr(WebKitWebViewSessionState) state = webkit_web_view_get_session_state(empty);
  webkit_web_view_restore_session_state(view_, state);
  gtk_widget_destroy(GTK_WIDGET(empty));
}

}  // namespace orbeta::browser
