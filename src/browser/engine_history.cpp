// The engine adapter's part in web processes and history: the web process started before the
// first engine, the empty page a view's process starts on, and the blank history that a fresh
// visitor session restores.
#include <webkit2/webkit2.h>

#include <utility>

#include "browser/web_engine.h"

namespace orbeta::browser {

WebKitWebContext* SharedContext();  // web_engine.cpp

namespace {

// The history of a view that has shown one empty page. Restoring it empties a view's history:
// WebKit keeps a view's list as it is when it is given a state without any page.
WebKitWebViewSessionState*& BlankSession() {
  static WebKitWebViewSessionState* session = nullptr;
  return session;
}

// A hidden view shows the empty page, and goes; made with `property` (its web context, or a
// view whose web process it shares), it starts that process when there is none yet. The first
// one's history is the blank session.
WebKitWebView* ShowBlank(const char* property, gpointer value) {
  WebKitWebView* blank =
      WEBKIT_WEB_VIEW(g_object_ref_sink(g_object_new(WEBKIT_TYPE_WEB_VIEW, property, value, nullptr)));
  g_signal_connect(blank, "load-changed", G_CALLBACK(+[](WebKitWebView* loaded, WebKitLoadEvent event, gpointer) {
                     if (event != WEBKIT_LOAD_FINISHED) return;
                     if (!BlankSession()) BlankSession() = webkit_web_view_get_session_state(loaded);
                     g_idle_add_once([](gpointer done) { g_object_unref(done); }, loaded);
                   }),
                   nullptr);
  webkit_web_view_load_uri(blank, "about:blank");
  return blank;
}

void ShowBlankBeside(WebKitWebView* view) { ShowBlank("related-view", view); }

// The view of StartFirstWebProcess, with a reference of its own until an engine takes it.
WebKitWebView*& StartedView() {
  static WebKitWebView* view = nullptr;
  return view;
}

}  // namespace

// Once a first page is there, so that the kiosk's start does not wait for it.
void PrepareBlankSession(WebKitWebView* view) {
  static bool started = false;
  if (!BlankSession() && !std::exchange(started, true)) ShowBlankBeside(view);
}

WebKitWebView* TakeStartedView() { return std::exchange(StartedView(), nullptr); }

void StartFirstWebProcess() {
  if (StartedView()) return;
  StartedView() = WEBKIT_WEB_VIEW(g_object_ref(ShowBlank("web-context", SharedContext())));
}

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
