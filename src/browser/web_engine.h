// The engine adapter: one WebKit view wrapped into the operations and events that the kiosk's
// windows and navigation filter use, so that nothing else touches WebKit.
//
// Text crosses this interface as the core keeps it, Windows-1252 bytes; the adapter converts to
// and from the UTF-8 of WebKit.
//
// What the adapter owes the kiosk:
//  1. BeforeNavigate fires for every navigation before any request: top level, frames,
//     new-window requests, and "javascript:" addresses that a link or a form activates (WebKit
//     asks no policy for those: a script of ours, in a script world of its own, holds them back,
//     reports them and runs them only when allowed).
//  2. The address handed over is the engine's parsed address, never the raw link text.
//  3. While the registry's "NoFileUrl" policy is 1, every "file:" navigation is refused before
//     BeforeNavigate sees it.
//  4. File downloads follow the Internet-zone value "1803": 3 refuses them at once; otherwise
//     every address and file name a download carries is judged by the download rule, and an
//     allowed one is saved without asking, under a plain file name, into the download folder.
//  5. While locked, no file chooser, colour chooser, print dialog or engine context menu is
//     shown, and page scripts' print requests are refused. Developer tools are always off.
//  7. A page cannot keep the kiosk from leaving it: script dialogs are shown inside the view, a
//     few a page; when the kiosk leaves a page (LeavePage) its dialog is closed, "beforeunload"
//     is not asked, and a page that kept opening dialogs or stops answering loses its web
//     process, so that the next load gets through. A fresh session (ClearBrowsingData) always
//     starts in a new web process, in a new view when one was made ready for it.
//  8. A page that cannot be loaded because the network or its site is down shows the kiosk's
//     own page (UnreachablePage) instead of the engine's error page, and comes by itself once
//     its site answers again. A web process that crashes or outgrows the memory limit set for
//     web processes is reported (ProcessEnded); the kiosk decides what comes next.
//  6. A page cannot close, move or resize its window: the engine's close request only raises
//     WindowClosing, and geometry requests only raise WindowSetBounds.
//  9. No page whose TLS certificate is not trusted is shown, in the main window or a pop-up:
//     the data store every view shares fails such loads before any request is sent, and the
//     adapter never makes an exception for a certificate or a host. The kiosk's own page
//     (CertificateRefused) shows in its place and is not loaded again by itself.
#pragma once

#include <gtkmm/box.h>
#include <gtkmm/widget.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/restart_policy.h"
#include "browser/engine_downloads.h"

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitPolicyDecision WebKitPolicyDecision;
typedef struct _WebKitUserContentManager WebKitUserContentManager;
typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _GtkPrintSettings GtkPrintSettings;
namespace Gtk {
class PrintSettings;
}

namespace orbeta::browser {

// Appended to the engine's own user agent.
inline constexpr const char* kUserAgentSuffix = " Orbeta/2.0";

// Dialogs and menus that the locked adapter refused to show.
enum class LockedRequest { FileChooser, PrintDialog, ContextMenu, ColorChooser };

// Why a page's web process ended without the kiosk asking.
enum class ProcessEnd { Crashed, MemoryLimit };

// Script dialogs a page may open before further ones are answered without being shown.
inline constexpr int kMaxScriptDialogsPerPage = 3;

// Makes an engine's view and its web process as early as the program can, before any engine
// is made: the first engine made afterwards (not a pop-up's) takes that view.
void StartFirstWebProcess();

// A view made with its web process before an engine needs it, until an engine takes it.
struct StartedView {
  WebKitWebView* view = nullptr;  // own reference
  bool pageToCome = false;        // the question of its starting page is still to come
  bool ended = false;             // its web process has ended
};

class WebEngine {
 public:
  struct Options {
    // Where GoHome goes: the engine has no home page of its own.
    std::string homeAddress;
    // Where allowed downloads are saved (made when missing). Empty: downloads are refused.
    std::string downloadFolder;
    // Printed pages: portrait, with this margin on every side. WebKit prints no header or
    // footer of the application's own.
    double printMarginMm = 19.05;
    // Judges the addresses and names of a download; the kiosk's file-type rules by default.
    std::function<bool(const DownloadNames&)> refusesDownload = RefusesDownload;
    // A pop-up's engine must be made for the engine whose page opens it, so that the page's new
    // window can live in it (see NewWindow). Null for a window of its own.
    WebEngine* openedBy = nullptr;
  };

  WebEngine();
  explicit WebEngine(Options options);
  ~WebEngine();
  WebEngine(const WebEngine&) = delete;
  WebEngine& operator=(const WebEngine&) = delete;

  // The view in a box of the engine's own, to pack into a window: a fresh session may put
  // another view in the box.
  Gtk::Widget& Widget();

  // ---- Operations ----

  // An empty address opens the empty page; one without a scheme is taken as an "http://"
  // address, as typed into an address bar. Throws std::invalid_argument for an address that
  // cannot be parsed (or a web address without a host).
  void Navigate(const std::string& address);
  // Starts the view's web process while the program gets ready, so that the first page does
  // not wait for it.
  void StartWebProcess();
  // Throw std::runtime_error when there is no page to go back (or forward) to.
  void GoBack();
  void GoForward();
  // Navigates to the home address; throws std::runtime_error when none was given.
  void GoHome();
  // The kiosk leaves the page on screen (see guarantee 7). Navigate, GoBack, GoForward, GoHome
  // and ClearBrowsingData do this themselves before they start.
  void LeavePage();
  // The engine's window has closed: its page may finish what its script is doing until the
  // engine goes, but it is not loaded again when its web process ends (that process may be
  // the next visitor's by then).
  void WindowClosed() { closed_ = true; }
  // The page on screen has opened script dialogs.
  bool PageHadDialogs() const { return dialogsOnPage_ > 0; }
  void Refresh();
  void Stop();
  // Shows a page of the kiosk's own (UTF-8 HTML) in place of the page on screen, under
  // `address` (Windows-1252), without asking BeforeNavigate; its links navigate as usual.
  void ShowOwnPage(const std::string& utf8Html, const std::string& address);

  std::string Location() const;
  // The page's zoom, 1.0 for 100 %; kept for a view that takes the place of this one.
  void SetZoom(double level);
  double Zoom() const;
  std::string Title() const;
  bool CanGoBack() const;
  bool CanGoForward() const;
  bool IsLoading() const;

  // Prints the page without a dialog to the default printer, or into the file PrintToFilePath
  // names (browser/choosers.h). The result comes to `done`.
  void Print(std::function<void(bool ok)> done = {});
  // Prints the page without a dialog into a PDF file.
  void PrintToFile(const std::string& pdfPath, std::function<void(bool ok)> done = {});

  // Locked: no file chooser, print dialog or engine context menu.
  void SetLocked(bool locked) { locked_ = locked; }
  bool Locked() const { return locked_; }

  void SetHomeAddress(const std::string& address) { options_.homeAddress = address; }
  const std::string& HomeAddress() const { return options_.homeAddress; }
  void SetDownloadFolder(const std::string& folder) { options_.downloadFolder = folder; }
  const std::string& DownloadFolder() const { return options_.downloadFolder; }

  std::string UserAgent() const;

  // Removes cookies, storage, cache and the back/forward history of this engine's session
  // (kept in memory only; nothing reaches the disk in the first place). The page on screen is
  // left first and its web process ended, so that no page holds up the clearing and nothing
  // of the last visitor's pages stays in memory. A page asked for meanwhile starts the new web
  // process at once, and its request waits until the data has gone; then `done` comes.
  void ClearBrowsingData(std::function<void()> done = {});
  // On: once a visitor has loaded a page after the first of a session, a view is made in a web
  // process of its own for the next fresh session, which then shows it instead of waiting for
  // a web process to start. Off drops that view.
  void KeepNextSessionReady(bool keep);
  // Empties the back and forward history. The page on screen stays, and the next navigation
  // still puts it into the history: forget once the page to keep has come.
  void ForgetHistory();
  // True once ForgetHistory empties the history entirely: it gets ready in the background
  // after the program's first page has loaded. Before, only what WebKit allows is emptied.
  static bool CanForgetHistory();

  // Runs a script in the page's main frame; `done` gets the result as text, or `error` set.
  void RunScript(const std::string& script, std::function<void(const std::string& result, bool error)> done);

  // The WebKitGTK run-time version, "major.minor.micro".
  static std::string BrowserVersion();

  // ---- Events ----
  // Handlers run on the GTK main loop; an unset handler changes nothing.

  // Every navigation, before its request. Setting `cancel` stops it. `frameName` is the frame or
  // window that a link or a new-window request names ("_blank", a frame's name); empty for
  // other navigations, and for forms that target an existing frame. A new window's address is
  // asked here on the opening engine, and its load again on the new engine.
  std::function<void(const std::string& address, const std::string& frameName, bool& cancel)> BeforeNavigate;
  // The page opens a new window on `address` (already passed BeforeNavigate). Return an engine
  // made with `openedBy` = this engine (the page's window opens in it), or null / set `cancel`
  // for no window at all.
  std::function<WebEngine*(const std::string& address, bool& cancel)> NewWindow;
  // The new page's document is committed / the page has finished loading.
  std::function<void()> NavigateComplete;
  std::function<void()> DocumentComplete;
  // The view has taken the keyboard focus.
  std::function<void()> FocusIn;
  // Link address under the mouse, empty when it leaves the link.
  std::function<void(const std::string& text)> StatusTextChange;
  std::function<void(const std::string& title)> TitleChange;
  // Bracket each page load.
  std::function<void()> DownloadBegin;
  std::function<void()> DownloadComplete;
  // The page asks to close its window (WebKit lets a page ask for a window a script opened, or
  // one whose history holds one page). The adapter never closes anything itself; `cancel` only
  // tells the window's wish.
  std::function<void(bool& cancel)> WindowClosing;
  // An uncaught error of a page script; scripts go on and no dialog is shown. WebKitGTK gives
  // the application no console messages: the adapter's page script reports the errors.
  std::function<void(const std::string& message, const std::string& source, int line)> ScriptError;
  // Right click at (x, y) in the view; the engine's own menu is never shown while locked, and
  // not either when `cancel` is set.
  std::function<void(int x, int y, bool& cancel)> ContextMenu;
  // The page asks for a window position or size (window.open features, moveTo, resizeTo);
  // nothing is moved: the window decides.
  std::function<void(int x, int y, int width, int height)> WindowSetBounds;
  // A file download was refused, saved or failed.
  std::function<void(const FileDownload&)> FileDownloadEnded;
  // A dialog or menu was refused because the adapter is locked.
  std::function<void(LockedRequest)> LockedRefusal;
  // The page's web process ended by itself (see guarantee 8); the view stays empty until the
  // next load.
  std::function<void(ProcessEnd)> ProcessEnded;
  // The page at `address` cannot be loaded: the network or its site is down (never for a
  // navigation that BeforeNavigate refused or the kiosk stopped). Gives the kiosk's page for it
  // (UTF-8 HTML), which the adapter shows under that address; the adapter then loads the
  // address again by itself, less and less often, until it comes or another page is asked for.
  // Unset: the engine's own error page.
  std::function<std::string(const std::string& address)> UnreachablePage;
  // The page at `address` was not loaded: its TLS certificate is not trusted (see guarantee 9);
  // `problems` holds GLib's certificate flags (GTlsCertificateFlags). Gives the kiosk's page for
  // it (UTF-8 HTML), which the adapter shows under that address. Unset, throwing or giving
  // nothing: an empty page.
  std::function<std::string(const std::string& address, unsigned problems)> CertificateRefused;

 private:
  struct Glue;  // the WebKit signal handlers

  // True when the navigation may go on: refused "file:" addresses never reach BeforeNavigate.
  bool AskBeforeNavigate(const std::string& utf8Address, const std::string& utf8FrameName);
  void RunPrint(GtkPrintSettings* printSettings, std::function<void(bool)> done);  // engine_print.cpp
  // Prints with `settings`; null settings print nothing and give false.
  void PrintWith(const Glib::RefPtr<Gtk::PrintSettings>& settings, std::function<void(bool)> done);
  // Watches a load the kiosk started while leaving a page until it starts (see Navigate).
  void StartLoadWatch();
  void StopLoadWatch();
  void RestartHeldLoad();
  static constexpr unsigned kLoadStartSeconds = 8;
  // The frame named by the link whose navigation this is, from the page script's notes.
  std::string TakeLinkTarget(const std::string& utf8Address);
  // engine_recovery.cpp: a page that cannot be reached, and its retries.
  void OnUnreachable(const std::string& utf8Address, bool retry);
  // engine_recovery.cpp: a page refused for its certificate.
  void OnCertificateRefused(const std::string& utf8Address, unsigned problems);
  // The end of ClearBrowsingData: the navigation that waited for it goes on.
  void DataCleared();
  // Puts view_ into the box and connects its signals; the reverse, which ends the view.
  void ConnectView();
  // The downloads of `view`'s web context reach this engine, and no longer those of view_'s.
  void WatchDownloadsOf(WebKitWebView* view);
  void ReleaseView();
  // engine_recovery.cpp: the view kept for the next fresh session.
  void PrepareNextSession();
  // The next session's view starts once no load has started for kQuietMs.
  void StartNextSessionWhenQuiet(unsigned delayMs);
  void StopNextSessionTimer();
  // The next session's view, in a web context of its own.
  void StartNextSessionView();
  static constexpr unsigned kQuietMs = 500;
  bool TakeNextSessionView();
  void DropHeldNavigation();
  void ScheduleRetry(unsigned ms);
  void RetryUnreachable();
  void StopRetry();

  Options options_;
  bool locked_ = false;
  int dialogsOnPage_ = 0;
  bool leaving_ = false;           // from LeavePage until the next page is committed
  std::string leavingFor_;         // the address Navigate loads after LeavePage, until committed
  unsigned loadWatch_ = 0;         // GLib source of StartLoadWatch
  std::string retryAddress_;       // the page that could not be reached, while it is retried
  unsigned retryTimer_ = 0;        // GLib source of the next retry
  bool ownPage_ = false;           // a page of ShowOwnPage loads, until it is committed
  bool closed_ = false;            // see WindowClosed
  bool startingPage_ = false;      // the question of the view's starting page is still to come
  bool clearing_ = false;          // from ClearBrowsingData until the data has gone
  std::function<void()> cleared_;  // ClearBrowsingData's `done`
  // The navigation that waits for the clearing; own reference.
  WebKitPolicyDecision* heldNavigation_ = nullptr;
  bool processStarted_ = false;   // the view has a web process starting, or shows a page
  bool keepNextSession_ = false;  // see KeepNextSessionReady
  int pagesInSession_ = 0;        // pages loaded since the engine's session began
  StartedView nextSession_;
  unsigned nextSessionTimer_ = 0;   // GLib source of StartNextSessionWhenQuiet
  std::int64_t lastLoadStart_ = 0;  // monotonic time of the last load started, in µs
  Backoff retryBackoff_{std::chrono::seconds(2), std::chrono::seconds(60)};
  WebKitWebView* view_ = nullptr;  // own reference
  double zoom_ = 1.0;
  std::unique_ptr<Gtk::Box> box_;                    // holds the view
  WebKitUserContentManager* userContent_ = nullptr;  // the view's, own reference
  unsigned long downloadHandler_ = 0;
  std::string lastStatusText_;
  // The address of a load Navigate has filtered already, until its policy question comes.
  std::string approvedLoad_;
  // A new-window request already asked through the engine's policy, not yet created.
  std::string allowedNewWindow_;
  bool newWindowAllowed_ = false;
  std::deque<std::pair<std::string, std::string>> linkTargets_;  // address, frame name
  // Expires with the engine: replies that arrive later find it gone.
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace orbeta::browser
