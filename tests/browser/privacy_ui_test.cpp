// What one visitor leaves behind, the next one never finds: a page of a listed site stores
// something of every kind a browser keeps, the kiosk returns home for inactivity, and the same
// page then looks for all of it.
#include <gtest/gtest.h>
#include <gtkmm.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <filesystem>

#include "browser/main_window_fixture.h"
#include "browser/popup_window.h"
#include "platform/install_layout.h"
#include "platform/paths.h"

namespace orbeta {
namespace {

namespace fs = std::filesystem;

// A store a page can reach: the script that fills it, and the script that gives what it finds
// ("" when nothing). Both are bodies of async functions returning a string.
struct Store {
  const char* name;
  const char* write;
  const char* read;
};

const Store kStores[] = {
    {"cookies, session and persistent",
     "document.cookie = 'session=1'; document.cookie = 'persistent=1; max-age=86400'; return document.cookie;",
     "return document.cookie;"},
    {"localStorage", "localStorage.setItem('visitor', '1'); return localStorage.getItem('visitor');",
     "return localStorage.length ? 'visitor' : '';"},
    {"sessionStorage", "sessionStorage.setItem('visitor', '1'); return sessionStorage.getItem('visitor');",
     "return sessionStorage.length ? 'visitor' : '';"},
    {"IndexedDB",
     "await new Promise((ok, bad) => { const r = indexedDB.open('visitor', 1);"
     " r.onupgradeneeded = () => r.result.createObjectStore('s');"
     " r.onsuccess = () => { const t = r.result.transaction('s', 'readwrite'); t.objectStore('s').put('1', 'k');"
     " t.oncomplete = () => { r.result.close(); ok(); }; t.onerror = bad; }; r.onerror = bad; });"
     " return (await indexedDB.databases()).map(d => d.name).join(',');",
     "return (await indexedDB.databases()).map(d => d.name).join(',');"},
    {"Cache API",
     "await (await caches.open('visitor')).put('/page.html', new Response('1'));"
     " return (await caches.keys()).join(',');",
     "return (await caches.keys()).join(',');"},
    {"service workers",
     "if (!navigator.serviceWorker) return 'unsupported';"
     " await navigator.serviceWorker.register('/sw.js'); return String((await "
     "navigator.serviceWorker.getRegistrations()).length);",
     "if (!navigator.serviceWorker) return '';"
     " return (await navigator.serviceWorker.getRegistrations()).length ? 'registered' : '';"},
    {"HTTP authentication",
     "return await new Promise(ok => { const x = new XMLHttpRequest();"
     " x.open('GET', '/private.txt', true, 'visitor', 'secret'); x.onloadend = () => ok(String(x.status)); x.send(); "
     "});",
     // The site asks again: the engine's sign-in question holds the request, or a 401 ends it.
     "return await Promise.race([fetch('/private.txt').then(r => r.status == 200 ? 'still signed in' : ''),"
     " new Promise(ok => setTimeout(() => ok(''), 3000))]);"},
};

// The engine's view that shows the page, as the visitor's zoom keys reach it.
WebKitWebView* ShownView(GtkWidget* widget) {
  if (WEBKIT_IS_WEB_VIEW(widget) && gtk_widget_get_mapped(widget)) return WEBKIT_WEB_VIEW(widget);
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  WebKitWebView* found = nullptr;
  g_autoptr(GList) children = gtk_container_get_children(GTK_CONTAINER(widget));
  for (GList* child = children; child && !found; child = child->next) found = ShownView(GTK_WIDGET(child->data));
  return found;
}

class PrivacyTest : public MainWindowTest {
 protected:
  PrivacyTest() {
    server_.Serve("/store.html", HttpAnswer::Body("<html><title>Store</title><body>"
                                                  "<form><input id=email name=email autocomplete=email></form>"
                                                  "</body></html>"));
    server_.Serve(
        "/sw.js",
        HttpAnswer::Body("self.addEventListener('fetch', () => {});").Header("Content-Type", "application/javascript"));
    HttpAnswer secret = HttpAnswer::Body("private");
    secret.basicAuth = "visitor:secret";
    server_.Serve("/private.txt", secret);
    server_.Serve("/cached.txt", HttpAnswer::Body("cached").Header("Cache-Control", "max-age=3600"));
  }

  // Runs an async function body in the page and gives its string, or "error: ...".
  std::string Evaluate(TMainForm& window, const std::string& body) {
    Run(window,
        "window.__done = undefined; (async () => { " + body +
            " })().then(v => { window.__done = 'ok:' + v; }, e => { window.__done = 'error: ' + e; }); 'started'");
    std::string done;
    RunUntil([&] {
      done = Run(window, "String(window.__done)");
      return done != "undefined";
    });
    return done.starts_with("ok:") ? done.substr(3) : done;
  }
  static std::string Run(TMainForm& window, const std::string& script) {
    std::string result;
    bool done = false;
    window.Browser().RunScript(script, [&](const std::string& text, bool) {
      result = text;
      done = true;
    });
    RunUntil([&] { return done; });
    return result;
  }
  bool Shows(TMainForm& window, const std::string& address) {
    return RunUntil([&] { return window.Browser().Location() == address && !window.Browser().IsLoading(); });
  }
  void OpenStore(TMainForm& window) {
    window.PendingUrl = server_.Url("store.html");
    window.NavigateTo();
    ASSERT_TRUE(Shows(window, server_.Url("store.html")));
  }
  // The visitor walks away: the kiosk returns home in a fresh session.
  void VisitorLeaves(TMainForm& window) {
    ASSERT_TRUE(RunUntil([] { return browser::WebEngine::CanForgetHistory(); }));
    window.ReturnHomeForInactivity();
    ASSERT_TRUE(Shows(window, server_.Url("home.html")));
  }
};

TEST_F(PrivacyTest, TheNextVisitorFindsNothingOfTheLast) {
  auto window = Open();
  ASSERT_TRUE(Shows(*window, server_.Url("home.html")));
  OpenStore(*window);
  std::vector<const Store*> stored;
  for (const Store& store : kStores) {
    const std::string wrote = Evaluate(*window, store.write);
    // A store this engine does not offer holds nothing to leave behind.
    if (wrote == "unsupported" || wrote.starts_with("error: ")) {
      std::cout << "[ note ] " << store.name << ": not offered to pages (" << wrote << ")\n";
      continue;
    }
    stored.push_back(&store);
  }
  // What the browser keeps besides the page's own stores.
  ASSERT_EQ(Evaluate(*window, "return (await fetch('/cached.txt')).status;"), "200");
  Run(*window, "email.value = 'visitor@example.org'; 'typed'");
  ASSERT_NE(ShownView(GTK_WIDGET(window->gobj())), nullptr);
  webkit_web_view_set_zoom_level(ShownView(GTK_WIDGET(window->gobj())), 2.0);
  Gtk::Clipboard::get()->set_text("the visitor's copied text");
  const std::string downloads = TMainForm::DownloadFolder();
  fs::create_directories(downloads);
  test::WriteFile(JoinPath(downloads, "visitor.pdf"), "%PDF");

  VisitorLeaves(*window);
  OpenStore(*window);
  for (const Store* store : stored) EXPECT_EQ(Evaluate(*window, store->read), "") << store->name;
  EXPECT_EQ(Run(*window, "email.value"), "") << "form auto-fill";
  // A resource the server allowed to keep for an hour is asked for again.
  Evaluate(*window, "await fetch('/cached.txt'); return '';");
  const auto requests = server_.Requests();
  EXPECT_EQ(std::count(requests.begin(), requests.end(), "/cached.txt"), 2) << "HTTP cache";
  EXPECT_EQ(webkit_web_view_get_zoom_level(ShownView(GTK_WIDGET(window->gobj()))), 1.0) << "zoom level";
  EXPECT_FALSE(Gtk::Clipboard::get()->wait_is_text_available()) << "clipboard";
  EXPECT_TRUE(!fs::exists(downloads) || fs::is_empty(downloads)) << "downloads";
}

// Permissions a page asks for are refused in the first place: nothing to carry over.
TEST_F(PrivacyTest, PagesGetNoPermissionToCarryOver) {
  auto window = Open();
  ASSERT_TRUE(Shows(*window, server_.Url("home.html")));
  OpenStore(*window);
  EXPECT_EQ(Evaluate(*window, "return window.Notification ? await Notification.requestPermission() : 'denied';"),
            "denied");
  EXPECT_EQ(Evaluate(*window,
                     "return await new Promise(ok => navigator.geolocation.getCurrentPosition("
                     "() => ok('granted'), e => ok('denied')));"),
            "denied");
}

}  // namespace
}  // namespace orbeta
