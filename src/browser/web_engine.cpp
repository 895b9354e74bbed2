#include "browser/web_engine.h"

#include <gtk/gtk.h>
#include <gtkmm/main.h>
#include <webkit2/webkit2.h>

#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "browser/engine_history.h"
#include "browser/page_script.h"
#include "kiosk/kiosk_setup.h"
#include "platform/codepage.h"
#include "platform/event_log.h"
#include "platform/registry.h"

namespace orbeta::browser {

namespace {

// A DWORD of HKEY_CURRENT_USER, or nothing when the key or value is missing or not a DWORD.
bool ReadUserDword(const char* keyPath, const char* name, std::uint32_t& out) {
  reg::Key key;
  if (reg::Key::Open(reg::Root::CurrentUser, keyPath, false, key) != reg::kSuccess) return false;
  return key.ReadDword(name, out) == reg::kSuccess;
}

std::string SchemeOf(const std::string& utf8Address) {
  char* scheme = g_uri_parse_scheme(utf8Address.c_str());
  std::string result = scheme ? scheme : "";
  g_free(scheme);
  for (char& c : result) c = static_cast<char>(g_ascii_tolower(c));
  return result;
}

// Closes WebKit's own script dialogs inside a view: a dialog widget that goes answers its
// dialog as a click on its close button would.
void DestroyDialogWidgets(WebKitWebView* view) {
  std::vector<GtkWidget*> dialogs;
  gtk_container_forall(
      GTK_CONTAINER(view),
      [](GtkWidget* child, gpointer found) {
        if (std::string_view(G_OBJECT_TYPE_NAME(child)) == "WebKitScriptDialogImpl")
          static_cast<std::vector<GtkWidget*>*>(found)->push_back(child);
      },
      &dialogs);
  for (GtkWidget* dialog : dialogs) gtk_widget_destroy(dialog);
}

std::string Text(const char* utf8) { return utf8 ? Utf8ToCp1252(utf8) : std::string(); }

std::string MemberText(JSCValue* object, const char* name) {
  g_autoptr(JSCValue) member = jsc_value_object_get_property(object, name);
  if (!member || !jsc_value_is_string(member)) return {};
  g_autofree char* utf8 = jsc_value_to_string(member);
  return utf8 ? utf8 : "";
}

struct ScriptWatch {
  std::weak_ptr<char> alive;
  std::function<void(const std::string&, bool)> done;
};

}  // namespace

// The WebKit signal handlers; `self` is the engine that connected them.
struct WebEngine::Glue {
  // A navigation the kiosk refused, or stopped, shows no error page: the page on screen stays.
  // Any other failure shows the kiosk's page, retried unless the engine refused the address.
  static gboolean LoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, WebEngine* self) {
    if (g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE) ||
        g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED))
      return TRUE;
    if (!self->UnreachablePage || !uri) return FALSE;
    self->OnUnreachable(uri, error->domain != WEBKIT_POLICY_ERROR);
    return TRUE;
  }

  // A load that the data store failed for its certificate: no exception is made for it, and
  // the engine's error page (or the unreachable page's retries) never follow.
  static gboolean LoadFailedWithTlsErrors(WebKitWebView*, gchar* uri, GTlsCertificate*, GTlsCertificateFlags problems,
                                          WebEngine* self) {
    self->OnCertificateRefused(uri && *uri ? uri : "about:blank", problems);
    return TRUE;
  }

  static gboolean DecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                               WebEngine* self) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
        type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
      return FALSE;  // responses: WebKit's own choice between showing and downloading
    }
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    std::string address = uri ? uri : "";
    // The starting page of a view made before this engine took it (engine_history.cpp), if its
    // question comes after that.
    if (self->startingPage_ && type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && address == kStartingPage) {
      self->startingPage_ = false;
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    // Nothing of a fresh session is requested before the last visitor's data has gone: the
    // navigation is decided then (DataCleared), with only the latest one kept.
    if (self->clearing_) {
      self->DropHeldNavigation();
      if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION)
        self->heldNavigation_ = WEBKIT_POLICY_DECISION(g_object_ref(decision));
      else
        webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    const char* frame = webkit_navigation_action_get_frame_name(action);
    std::string frameName = frame ? frame : self->TakeLinkTarget(address);
    // A load the program asked for was filtered before it started (see Navigate).
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && !self->approvedLoad_.empty() &&
        webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_OTHER &&
        (address == self->approvedLoad_ || address == self->approvedLoad_ + "/")) {
      self->approvedLoad_.clear();
      return FALSE;
    }
    if (!self->AskBeforeNavigate(address, frameName)) {
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
      self->allowedNewWindow_ = address;
      self->newWindowAllowed_ = true;
    }
    webkit_policy_decision_use(decision);
    return TRUE;
  }

  // The page opens a window. Targeted links and forms were asked through the policy above;
  // script calls (window.open) reach the adapter only here, so they are asked now.
  static GtkWidget* Create(WebKitWebView*, WebKitNavigationAction* action, WebEngine* self) {
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    std::string address = uri && *uri ? uri : "about:blank";
    bool asked = self->newWindowAllowed_ && self->allowedNewWindow_ == address;
    self->newWindowAllowed_ = false;
    self->allowedNewWindow_.clear();
    if (!asked) {
      const char* frame = webkit_navigation_action_get_frame_name(action);
      if (!self->AskBeforeNavigate(address, frame ? frame : "")) return nullptr;
    }
    if (!self->NewWindow) return nullptr;
    bool cancel = false;
    WebEngine* target = self->NewWindow(Utf8ToCp1252(address), cancel);
    if (cancel || !target) return nullptr;
    if (target->options_.openedBy != self) {
      g_warning("a new window's engine must be made with openedBy set to the opening engine");
      return nullptr;
    }
    return GTK_WIDGET(target->view_);
  }

  static void GeometryChanged(WebKitWindowProperties* properties, GParamSpec*, WebEngine* self) {
    GdkRectangle bounds{};
    webkit_window_properties_get_geometry(properties, &bounds);
    if (self->WindowSetBounds) self->WindowSetBounds(bounds.x, bounds.y, bounds.width, bounds.height);
  }

  static void LoadChanged(WebKitWebView*, WebKitLoadEvent event, WebEngine* self) {
    switch (event) {
      case WEBKIT_LOAD_STARTED:
        self->lastLoadStart_ = g_get_monotonic_time();
        self->StopLoadWatch();
        if (self->DownloadBegin) self->DownloadBegin();
        break;
      case WEBKIT_LOAD_COMMITTED:
        // A page of the site itself ends the retries of a page that could not be reached.
        if (!std::exchange(self->ownPage_, false)) {
          self->StopRetry();
          self->retryBackoff_.Reset();
        }
        self->leaving_ = false;
        self->leavingFor_.clear();
        self->dialogsOnPage_ = 0;
        if (self->NavigateComplete) self->NavigateComplete();
        break;
      case WEBKIT_LOAD_FINISHED:
        PrepareBlankSession(self->view_);
        self->PrepareNextSession();
        if (self->DownloadComplete) self->DownloadComplete();
        if (self->DocumentComplete) self->DocumentComplete();
        break;
      default:
        break;
    }
  }

  static gboolean FocusIn(GtkWidget*, GdkEvent*, WebEngine* self) {
    if (self->FocusIn) self->FocusIn();
    return FALSE;
  }

  static void TitleChanged(WebKitWebView* view, GParamSpec*, WebEngine* self) {
    if (self->TitleChange) self->TitleChange(Text(webkit_web_view_get_title(view)));
  }

  static void MouseTargetChanged(WebKitWebView*, WebKitHitTestResult* hit, guint, WebEngine* self) {
    std::string text =
        webkit_hit_test_result_context_is_link(hit) ? Text(webkit_hit_test_result_get_link_uri(hit)) : std::string();
    if (text == self->lastStatusText_) return;
    self->lastStatusText_ = text;
    if (self->StatusTextChange) self->StatusTextChange(text);
  }

  // The engine never closes the view: the window decides what a close request means.
  static void Close(WebKitWebView*, WebEngine* self) {
    bool cancel = false;
    if (self->WindowClosing) self->WindowClosing(cancel);
  }

  static gboolean ContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent* event, WebKitHitTestResult*,
                              WebEngine* self) {
    gdouble x = 0, y = 0;
    if (event) gdk_event_get_coords(event, &x, &y);
    bool cancel = false;
    if (self->ContextMenu) self->ContextMenu(static_cast<int>(x), static_cast<int>(y), cancel);
    if (self->locked_) {
      if (self->LockedRefusal) self->LockedRefusal(LockedRequest::ContextMenu);
      return TRUE;
    }
    return cancel ? TRUE : FALSE;
  }

  static gboolean RunFileChooser(WebKitWebView*, WebKitFileChooserRequest* request, WebEngine* self) {
    if (!self->locked_) return FALSE;
    webkit_file_chooser_request_cancel(request);
    if (self->LockedRefusal) self->LockedRefusal(LockedRequest::FileChooser);
    return TRUE;
  }

  static gboolean RunColorChooser(WebKitWebView*, WebKitColorChooserRequest* request, WebEngine* self) {
    if (!self->locked_) return FALSE;
    webkit_color_chooser_request_cancel(request);
    if (self->LockedRefusal) self->LockedRefusal(LockedRequest::ColorChooser);
    return TRUE;
  }

  // While the kiosk leaves the page, or once the page has had its share, a dialog is answered
  // as it stands without being shown: an alert goes, a confirm is declined, a prompt gets no
  // text, and "beforeunload" lets the page go.
  static gboolean ScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, WebEngine* self) {
    if (self->leaving_ || self->dialogsOnPage_ >= kMaxScriptDialogsPerPage) {
      if (webkit_script_dialog_get_dialog_type(dialog) == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM)
        webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
      return TRUE;
    }
    ++self->dialogsOnPage_;
    return FALSE;  // WebKit's own dialog, inside the view
  }

  // The web process this page shared with another engine was ended to free that engine (see
  // LeavePage): the page comes back, unless its window has closed. A crash or the memory
  // limit is left to the window.
  static void WebProcessTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, WebEngine* self) {
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) {
      if (!self->leaving_ && !self->closed_) webkit_web_view_reload(view);
      return;
    }
    const bool crashed = reason == WEBKIT_WEB_PROCESS_CRASHED;
    LogKioskEvent(
        KioskEvent::PageProcessEnded,
        std::string("the web process of a page ended: ") + (crashed ? "it crashed" : "it took too much memory"),
        {{"ORBETA_REASON", crashed ? "crashed" : "memory-limit"}});
    self->StopRetry();
    if (self->ProcessEnded) self->ProcessEnded(crashed ? ProcessEnd::Crashed : ProcessEnd::MemoryLimit);
  }

  // A page that stops answering while the kiosk leaves it (a script that never ends) would
  // hold the next load for good: its web process goes, and the load starts again.
  static void ResponsiveChanged(WebKitWebView* view, GParamSpec*, WebEngine* self) {
    if (!webkit_web_view_get_is_web_process_responsive(view)) self->RestartHeldLoad();
  }

  // A page script's print request (window.print()).
  static gboolean PagePrint(WebKitWebView*, WebKitPrintOperation*, WebEngine* self) {
    if (!self->locked_) return FALSE;
    if (self->LockedRefusal) self->LockedRefusal(LockedRequest::PrintDialog);
    return TRUE;
  }

  static gboolean ScriptMessage(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                                WebEngine* self) {
    std::string kind = jsc_value_is_object(message) ? MemberText(message, "kind") : "";
    JSCContext* context = jsc_value_get_context(message);
    if (kind == "navigate") {
      // The address comes from the engine's parser (the element's href or action), not from the
      // text written in the page.
      bool allowed = self->AskBeforeNavigate(MemberText(message, "address"), MemberText(message, "frame"));
      g_autoptr(JSCValue) answer = jsc_value_new_boolean(context, allowed);
      webkit_script_message_reply_return_value(reply, answer);
      return TRUE;
    }
    if (kind == "target") {
      self->linkTargets_.emplace_back(MemberText(message, "address"), MemberText(message, "frame"));
      // Notes of links whose navigation never came (a page handler cancelled it) fall away.
      if (self->linkTargets_.size() > 8) self->linkTargets_.pop_front();
      return FALSE;
    }
    if (kind == "error" && self->ScriptError) {
      g_autoptr(JSCValue) line = jsc_value_object_get_property(message, "line");
      int number = line && jsc_value_is_number(line) ? jsc_value_to_int32(line) : 0;
      self->ScriptError(Utf8ToCp1252(MemberText(message, "message")), Utf8ToCp1252(MemberText(message, "source")),
                        number);
    }
    return FALSE;  // the script gets an undefined answer
  }

  // Downloads of every engine start on the shared data store; each engine takes its own.
  static void DownloadStarted(WebKitWebContext*, WebKitDownload* download, WebEngine* self) {
    if (webkit_download_get_web_view(download) != self->view_) return;
    std::uint32_t action = 0;
    const bool zoneRefuses = ReadUserDword(kInternetZoneKey, kFileDownloadValue, action) && action == kZoneRefused;
    TakeDownload(download, {self->options_.downloadFolder, zoneRefuses, self->options_.refusesDownload,
                            [self](const FileDownload& result) {
                              if (self->FileDownloadEnded) self->FileDownloadEnded(result);
                            },
                            self->alive_});
  }
};

WebEngine::WebEngine() : WebEngine(Options{}) {}

// The settings of every engine's view; engine_history.cpp makes views with them before an
// engine needs them.
WebKitSettings* NewEngineSettings() {
  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_enable_javascript(settings, TRUE);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  // Pages may open windows from scripts; every such window passes NewWindow and the filter.
  webkit_settings_set_javascript_can_open_windows_automatically(settings, TRUE);
  std::string agent = webkit_settings_get_user_agent(settings);
  webkit_settings_set_user_agent(settings, (agent + kUserAgentSuffix).c_str());
  return settings;
}

WebEngine::WebEngine(Options options) : options_(std::move(options)) {
  // The view is handed out as a gtkmm widget; gtkmm's wrappers need its start-up (idempotent).
  Gtk::Main::init_gtkmm_internals();
  // The first engine takes the view made at the program's start, whose web process and page
  // are already there. A pop-up's view shares the web process of the page that opens it, as
  // WebKit requires of the view it hands a page's new window.
  if (!options_.openedBy) view_ = TakeStartedView(FirstStartedView(), startingPage_);
  processStarted_ = view_ || options_.openedBy;
  if (!view_) {
    g_autoptr(WebKitSettings) settings = NewEngineSettings();
    g_autoptr(WebKitUserContentManager) content = NewPageScriptContent();
    gpointer made = options_.openedBy ? g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", options_.openedBy->view_,
                                                     "settings", settings, "user-content-manager", content, nullptr)
                                      : g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", SharedContext(), "settings",
                                                     settings, "user-content-manager", content, nullptr);
    view_ = WEBKIT_WEB_VIEW(g_object_ref_sink(made));
  }
  box_ = std::make_unique<Gtk::Box>();
  box_->show();
  ConnectView();
  WatchDownloadsOf(view_);
}

void WebEngine::WatchDownloadsOf(WebKitWebView* view) {
  if (downloadHandler_) g_signal_handler_disconnect(webkit_web_view_get_context(view_), downloadHandler_);
  downloadHandler_ =
      g_signal_connect(webkit_web_view_get_context(view), "download-started", G_CALLBACK(Glue::DownloadStarted), this);
}

void WebEngine::ConnectView() {
  WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view_);
  g_signal_connect(content, (std::string("script-message-with-reply-received::") + kMessageChannel).c_str(),
                   G_CALLBACK(Glue::ScriptMessage), this);
  userContent_ = WEBKIT_USER_CONTENT_MANAGER(g_object_ref(content));

  g_signal_connect(view_, "decide-policy", G_CALLBACK(Glue::DecidePolicy), this);
  g_signal_connect(view_, "create", G_CALLBACK(Glue::Create), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(Glue::LoadChanged), this);
  g_signal_connect(view_, "notify::title", G_CALLBACK(Glue::TitleChanged), this);
  g_signal_connect(view_, "mouse-target-changed", G_CALLBACK(Glue::MouseTargetChanged), this);
  g_signal_connect(view_, "close", G_CALLBACK(Glue::Close), this);
  g_signal_connect(view_, "load-failed", G_CALLBACK(Glue::LoadFailed), this);
  g_signal_connect(view_, "load-failed-with-tls-errors", G_CALLBACK(Glue::LoadFailedWithTlsErrors), this);
  g_signal_connect(view_, "context-menu", G_CALLBACK(Glue::ContextMenu), this);
  g_signal_connect(view_, "run-file-chooser", G_CALLBACK(Glue::RunFileChooser), this);
  g_signal_connect(view_, "print", G_CALLBACK(Glue::PagePrint), this);
  g_signal_connect(view_, "run-color-chooser", G_CALLBACK(Glue::RunColorChooser), this);
  g_signal_connect(view_, "script-dialog", G_CALLBACK(Glue::ScriptDialog), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(Glue::WebProcessTerminated), this);
  g_signal_connect(view_, "notify::is-web-process-responsive", G_CALLBACK(Glue::ResponsiveChanged), this);
  g_signal_connect(view_, "focus-in-event", G_CALLBACK(Glue::FocusIn), this);
  g_signal_connect(webkit_web_view_get_window_properties(view_), "notify::geometry", G_CALLBACK(Glue::GeometryChanged),
                   this);
  box_->pack_start(*Glib::wrap(GTK_WIDGET(view_)), Gtk::PACK_EXPAND_WIDGET);
  webkit_web_view_set_zoom_level(view_, zoom_);
  gtk_widget_show(GTK_WIDGET(view_));
}

void WebEngine::ReleaseView() {
  g_signal_handlers_disconnect_by_data(webkit_web_view_get_window_properties(view_), this);
  g_signal_handlers_disconnect_by_data(view_, this);
  g_signal_handlers_disconnect_by_data(userContent_, this);
  webkit_user_content_manager_unregister_script_message_handler(userContent_, kMessageChannel);
  g_clear_object(&userContent_);
  gtk_widget_destroy(GTK_WIDGET(view_));
  g_clear_object(&view_);
}

WebEngine::~WebEngine() {
  StopLoadWatch();
  DropHeldNavigation();
  StopRetry();
  StopNextSessionTimer();
  DropStartedView(nextSession_);
  // Pop-ups share the web process of their opener: a page closed in the middle of its dialogs
  // would go on holding that process.
  if (PageHadDialogs()) LeavePage();
  g_signal_handler_disconnect(webkit_web_view_get_context(view_), downloadHandler_);
  ReleaseView();
}

Gtk::Widget& WebEngine::Widget() { return *box_; }

void WebEngine::DataCleared() {
  clearing_ = false;
  if (WebKitPolicyDecision* held = std::exchange(heldNavigation_, nullptr)) {
    if (!Glue::DecidePolicy(view_, held, WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION, this))
      webkit_policy_decision_use(held);
    g_object_unref(held);
  }
  if (cleared_) std::exchange(cleared_, {})();
}

void WebEngine::DropHeldNavigation() {
  if (!heldNavigation_) return;
  webkit_policy_decision_ignore(heldNavigation_);
  g_clear_object(&heldNavigation_);
}

bool WebEngine::AskBeforeNavigate(const std::string& utf8Address, const std::string& utf8FrameName) {
  if (SchemeOf(utf8Address) == "file") {
    std::uint32_t noFileUrl = 0;
    if (ReadUserDword(kExplorerPoliciesKey, kNoFileUrlValue, noFileUrl) && noFileUrl == 1) return false;
  }
  bool cancel = false;
  if (BeforeNavigate) BeforeNavigate(Utf8ToCp1252(utf8Address), Utf8ToCp1252(utf8FrameName), cancel);
  return !cancel;
}

std::string WebEngine::TakeLinkTarget(const std::string& utf8Address) {
  for (auto note = linkTargets_.begin(); note != linkTargets_.end(); ++note) {
    if (note->first == utf8Address) {
      std::string frame = std::move(note->second);
      linkTargets_.erase(note);
      return frame;
    }
  }
  return {};
}

void WebEngine::Navigate(const std::string& address) {
  std::string utf8 = Cp1252ToUtf8(address);
  // An empty address shows the empty page; an address without a scheme is taken as a web
  // address, as typed into an address bar.
  if (utf8.empty()) utf8 = "about:blank";
  if (SchemeOf(utf8).empty()) utf8 = "http://" + utf8;
  g_autoptr(GError) error = nullptr;
  g_autoptr(GUri) uri =
      g_uri_parse(utf8.c_str(), static_cast<GUriFlags>(G_URI_FLAGS_PARSE_RELAXED | G_URI_FLAGS_ENCODED), &error);
  if (!uri) throw std::invalid_argument("cannot navigate to \"" + address + "\": " + error->message);
  std::string scheme = g_uri_get_scheme(uri);
  bool hostless = (scheme == "http" || scheme == "https") && (!g_uri_get_host(uri) || !*g_uri_get_host(uri));
  if (hostless) throw std::invalid_argument("cannot navigate to \"" + address + "\": no host");
  // Filtered before the load starts: a refused load never begins, so the page on screen stays
  // (WebKit would otherwise drop it when the policy refuses a load the program asked for).
  if (!AskBeforeNavigate(utf8, "")) return;
  LeavePage();
  approvedLoad_ = scheme == "javascript" ? std::string() : utf8;
  leavingFor_ = approvedLoad_;
  webkit_web_view_load_uri(view_, utf8.c_str());
  if (!leavingFor_.empty()) StartLoadWatch();
}

// A page whose script never ends holds its web process, and WebKit does not always notice that
// it stopped answering: a load of the kiosk's that has not started after a while replaces the
// process and starts again.
void WebEngine::StartLoadWatch() {
  StopLoadWatch();
  loadWatch_ = g_timeout_add_seconds(
      kLoadStartSeconds,
      [](gpointer data) -> gboolean {
        auto* self = static_cast<WebEngine*>(data);
        self->loadWatch_ = 0;
        self->RestartHeldLoad();
        return G_SOURCE_REMOVE;
      },
      this);
}

// The load the kiosk waits for, again in a new web process; nothing when no load waits.
void WebEngine::RestartHeldLoad() {
  if (!leaving_ || leavingFor_.empty()) return;
  const std::string address = leavingFor_;
  webkit_web_view_terminate_web_process(view_);
  approvedLoad_ = address;
  webkit_web_view_load_uri(view_, address.c_str());
}

void WebEngine::StopLoadWatch() {
  if (loadWatch_) g_source_remove(std::exchange(loadWatch_, 0));
}

void WebEngine::GoBack() {
  if (!webkit_web_view_can_go_back(view_)) throw std::runtime_error("there is no earlier page in the history");
  LeavePage();
  webkit_web_view_go_back(view_);
}

void WebEngine::GoForward() {
  if (!webkit_web_view_can_go_forward(view_)) throw std::runtime_error("there is no later page in the history");
  LeavePage();
  webkit_web_view_go_forward(view_);
}

void WebEngine::GoHome() {
  if (options_.homeAddress.empty()) throw std::runtime_error("no home address is set");
  Navigate(options_.homeAddress);
}

void WebEngine::LeavePage() {
  leaving_ = true;
  StopRetry();
  const bool held = dialogsOnPage_ > 0 || !webkit_web_view_get_is_web_process_responsive(view_);
  DestroyDialogWidgets(view_);
  // A page that opened dialogs may open them again as soon as one closes, and a page that
  // stopped answering would never take the next load: the web process goes, and the next
  // load starts a new one.
  if (held) webkit_web_view_terminate_web_process(view_);
  dialogsOnPage_ = 0;
}

void WebEngine::Refresh() { webkit_web_view_reload(view_); }

void WebEngine::Stop() { webkit_web_view_stop_loading(view_); }

std::string WebEngine::Location() const { return Text(webkit_web_view_get_uri(view_)); }

void WebEngine::SetZoom(double level) {
  zoom_ = level;
  webkit_web_view_set_zoom_level(view_, level);
}

double WebEngine::Zoom() const { return webkit_web_view_get_zoom_level(view_); }

std::string WebEngine::Title() const { return Text(webkit_web_view_get_title(view_)); }

bool WebEngine::CanGoBack() const { return webkit_web_view_can_go_back(view_); }

bool WebEngine::CanGoForward() const { return webkit_web_view_can_go_forward(view_); }

bool WebEngine::IsLoading() const { return webkit_web_view_is_loading(view_); }

std::string WebEngine::UserAgent() const {
  return Text(webkit_settings_get_user_agent(webkit_web_view_get_settings(view_)));
}

void WebEngine::RunScript(const std::string& script, std::function<void(const std::string& result, bool error)> done) {
  auto* watch = new ScriptWatch{alive_, std::move(done)};
  std::string utf8 = Cp1252ToUtf8(script);
  webkit_web_view_evaluate_javascript(
      view_, utf8.c_str(), static_cast<gssize>(utf8.size()), nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer pointer) {
        auto* w = static_cast<ScriptWatch*>(pointer);
        g_autoptr(GError) error = nullptr;
        g_autoptr(JSCValue) value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
        std::string text;
        if (value) {
          g_autofree char* utf8 = jsc_value_to_string(value);
          text = Utf8ToCp1252(utf8 ? utf8 : "");
        } else {
          text = Utf8ToCp1252(error ? error->message : "");
        }
        if (!w->alive.expired() && w->done) w->done(text, value == nullptr);
        delete w;
      },
      watch);
}

std::string WebEngine::BrowserVersion() {
  return std::to_string(webkit_get_major_version()) + "." + std::to_string(webkit_get_minor_version()) + "." +
         std::to_string(webkit_get_micro_version());
}

}  // namespace orbeta::browser
