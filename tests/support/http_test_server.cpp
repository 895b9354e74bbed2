/*
 * Runs a real libsoup HTTP server on a loopback port, on its own thread with its own GLib main
 * context. Tests register answers per path with Serve. Handle runs on the server thread, records
 * each request and finds its answer under the mutex. It then pauses the message and hands it to
 * timeout sources that send the whole body or one piece at a time. The constructor waits for the
 * listening port through a promise. The destructor stops the loop and drops the unanswered
 * messages with the context.
 */
#include "support/http_test_server.h"

#include <arpa/inet.h>
#include <libsoup/soup.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace orbeta::test {

// Shared between the test thread and the server thread: `mutex` guards `answers` and `requests`.
// `context` is driven only by the thread, and `stopping` ends its loop.
struct HttpTestServer::Impl {
  GMainContext* context = nullptr;
  std::atomic<bool> stopping{false};
  std::thread thread;
  int port = 0;

  mutable std::mutex mutex;
  std::map<std::string, HttpAnswer> answers;
  std::vector<std::string> requests;

  void Run(std::promise<int>& started, int wanted);
};

namespace {

// Calls `action` once on the server's context after `delayMs`, keeping the message alive.
struct Deferred {
  SoupServerMessage* message;
  std::function<void(SoupServerMessage*)> action;
};

// The source runs once (G_SOURCE_REMOVE). Its destroy notify drops the message reference and the
// Deferred, whether or not it ran, so freeing the context with it pending releases the message. A
// negative delay runs at the next iteration.
void Defer(GMainContext* context, int delayMs, SoupServerMessage* message,
           std::function<void(SoupServerMessage*)> action) {
  GSource* source = g_timeout_source_new(static_cast<guint>(delayMs < 0 ? 0 : delayMs));
  auto* deferred = new Deferred{SOUP_SERVER_MESSAGE(g_object_ref(message)), std::move(action)};
  g_source_set_callback(
      source,
      [](gpointer data) -> gboolean {
        auto* d = static_cast<Deferred*>(data);
        d->action(d->message);
        return G_SOURCE_REMOVE;
      },
      deferred,
      [](gpointer data) {
        auto* d = static_cast<Deferred*>(data);
        g_object_unref(d->message);
        delete d;
      });
  g_source_attach(source, context);
  g_source_unref(source);
}

// Appends pieces[next] and the ones after it, one per delay; the server's writer pauses by
// itself whenever it runs out of body, so each append is followed by an unpause.
void SendPieces(GMainContext* context, SoupServerMessage* message, std::vector<std::string> pieces, std::size_t next,
                int delayMs) {
  SoupMessageBody* body = soup_server_message_get_response_body(message);
  // One piece per call. Example: pieces {"a","b","c"} with 100 ms give "a" at once, "b" 100 ms
  // later, "c" 200 ms later, and then the body is complete.
  soup_message_body_append(body, SOUP_MEMORY_COPY, pieces[next].data(), pieces[next].size());
  ++next;
  if (next == pieces.size()) {
    soup_message_body_complete(body);
  } else {
    Defer(context, delayMs, message, [context, pieces = std::move(pieces), next, delayMs](SoupServerMessage* m) {
      SendPieces(context, m, pieces, next, delayMs);
    });
  }
  // Unpausing after every append lets the writer send the new piece.
  soup_server_message_unpause(message);
}

void Answer(GMainContext* context, SoupServerMessage* message, const HttpAnswer& answer) {
  soup_server_message_set_status(message, answer.status, nullptr);
  SoupMessageHeaders* headers = soup_server_message_get_response_headers(message);
  for (const auto& [name, value] : answer.headers) soup_message_headers_replace(headers, name.c_str(), value.c_str());
  if (answer.pieces.empty()) {
    // A Content-Type among the answer's headers wins over HTML.
    const char* given = soup_message_headers_get_one(headers, "Content-Type");
    // Takes a Content-Type set through Header for the whole body, else text/html.
    const std::string type = given ? given : "text/html";
    soup_server_message_set_response(message, type.c_str(), SOUP_MEMORY_COPY, answer.body.data(), answer.body.size());
    soup_server_message_unpause(message);
    return;
  }
  // Replaces any Content-Type from the answer's headers for a body in pieces.
  soup_message_headers_replace(headers, "Content-Type", "text/plain");
  if (answer.announceLength) {
    goffset total = 0;
    // Example: pieces "ab" and "cde" announce a length of 5.
    for (const std::string& piece : answer.pieces) total += static_cast<goffset>(piece.size());
    soup_message_headers_set_content_length(headers, total);
  } else {
    // Without a length, the client can only find the body's end through chunked encoding.
    soup_message_headers_set_encoding(headers, SOUP_ENCODING_CHUNKED);
  }
  SendPieces(context, message, answer.pieces, 0, answer.pieceDelayMs);
}

void Handle(SoupServer*, SoupServerMessage* message, const char*, GHashTable*, gpointer data) {
  auto& impl = *static_cast<HttpTestServer::Impl*>(data);
  GUri* uri = soup_server_message_get_uri(message);
  std::string target = g_uri_get_path(uri);
  const char* query = g_uri_get_query(uri);
  // Requests are looked up and logged with their query, e.g. "/LN.php?url=a.com".
  std::string withQuery = query ? target + "?" + query : target;

  HttpAnswer answer;
  bool known = false;
  {
    std::lock_guard<std::mutex> lock(impl.mutex);
    // Logged before the lookup, so requests without an answer appear in Requests too.
    impl.requests.push_back(withQuery);
    auto found = impl.answers.find(withQuery);
    // An exact path-and-query match wins; otherwise the bare path answers any query.
    if (found == impl.answers.end()) found = impl.answers.find(target);
    if (found != impl.answers.end()) {
      answer = found->second;
      known = true;
    }
  }
  if (!known) {
    answer.status = SOUP_STATUS_NOT_FOUND;
    answer.body = "not found";
  }

  if (!answer.basicAuth.empty()) {
    // The client must send "Authorization: Basic " followed by the base64 of "user:password".
    g_autofree gchar* expected =
        g_base64_encode(reinterpret_cast<const guchar*>(answer.basicAuth.data()), answer.basicAuth.size());
    const char* given = soup_message_headers_get_one(soup_server_message_get_request_headers(message), "Authorization");
    // A missing or wrong header replaces the whole answer, its delay included, with an immediate
    // 401.
    if (!given || std::string(given) != std::string("Basic ") + expected)
      answer = HttpAnswer::Body("who are you?", SOUP_STATUS_UNAUTHORIZED)
                   .Header("WWW-Authenticate", "Basic realm=\"lists\"");
  }
  // Paused so libsoup sends nothing until Answer runs. A never-answered request stays paused until
  // the server shuts down.
  soup_server_message_pause(message);
  if (answer.never) return;
  GMainContext* context = impl.context;
  // The answer is copied into the lambda, so a later Serve for the same path doesn't change a
  // pending reply.
  Defer(context, answer.delayMs, message, [context, answer](SoupServerMessage* m) { Answer(context, m, answer); });
}

}  // namespace

HttpAnswer& HttpAnswer::Header(std::string name, std::string value) {
  headers.emplace_back(std::move(name), std::move(value));
  return *this;
}

HttpAnswer HttpAnswer::Body(std::string body, unsigned status) {
  HttpAnswer answer;
  answer.status = status;
  answer.body = std::move(body);
  return answer;
}

HttpAnswer HttpAnswer::Pieces(std::vector<std::string> pieces, int pieceDelayMs, bool announceLength) {
  HttpAnswer answer;
  answer.pieces = std::move(pieces);
  answer.pieceDelayMs = pieceDelayMs;
  answer.announceLength = announceLength;
  return answer;
}

HttpAnswer HttpAnswer::Never() {
  HttpAnswer answer;
  answer.never = true;
  return answer;
}

HttpAnswer& HttpAnswer::Delay(int ms) {
  delayMs = ms;
  return *this;
}

void HttpTestServer::Impl::Run(std::promise<int>& started, int wanted) {
  // Made thread-default before the server is created, so the server's sources attach to this
  // context and not to the default one the test drives.
  g_main_context_push_thread_default(context);
  SoupServer* server = soup_server_new(nullptr, nullptr);
  soup_server_add_handler(server, nullptr, Handle, this, nullptr);
  GError* error = nullptr;
  // A listen failure reaches the constructor as an exception through the promise.
  if (!soup_server_listen_local(server, static_cast<guint>(wanted), SOUP_SERVER_LISTEN_IPV4_ONLY, &error)) {
    std::string text = error->message;
    g_error_free(error);
    g_object_unref(server);
    g_main_context_pop_thread_default(context);
    started.set_exception(std::make_exception_ptr(std::runtime_error("test server: " + text)));
    return;
  }
  GSList* uris = soup_server_get_uris(server);
  // With `wanted` 0 the system picks the port, so it is read back from the server's first URI.
  int listening = g_uri_get_port(static_cast<GUri*>(uris->data));
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
  started.set_value(listening);

  while (!stopping) g_main_context_iteration(context, TRUE);

  soup_server_disconnect(server);
  g_object_unref(server);
  // Dispatches what disconnecting left pending before the context is popped.
  while (g_main_context_iteration(context, FALSE)) {
  }
  g_main_context_pop_thread_default(context);
}

HttpTestServer::HttpTestServer() : HttpTestServer(0) {}

HttpTestServer::HttpTestServer(int wanted) : impl_(std::make_unique<Impl>()) {
  impl_->context = g_main_context_new();
  std::promise<int> started;
  std::future<int> port = started.get_future();
  // The thread uses the local `started` only until it sets a value or an exception, and get()
  // waits for that.
  impl_->thread = std::thread([this, &started, wanted] { impl_->Run(started, wanted); });
  try {
    impl_->port = port.get();
  } catch (...) {
    // The thread has already returned after set_exception, so the join ends promptly before the
    // error is rethrown.
    impl_->thread.join();
    g_main_context_unref(impl_->context);
    throw;
  }
}

HttpTestServer::~HttpTestServer() {
  // Set before the wakeup, so the iteration that wakes sees it and the loop ends.
  impl_->stopping = true;
  g_main_context_wakeup(impl_->context);
  impl_->thread.join();
  // Drops the answers still waiting (delays, never-answered requests) with their messages.
  g_main_context_unref(impl_->context);
}

void HttpTestServer::Serve(const std::string& target, HttpAnswer answer) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->answers[target] = std::move(answer);
}

int HttpTestServer::Port() const { return impl_->port; }

std::string HttpTestServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(impl_->port) + "/"; }

std::string HttpTestServer::Url(const std::string& pathAndQuery) const {
  // One leading "/" is dropped: Url("/a?b") and Url("a?b") both give BaseUrl() + "a?b".
  return BaseUrl() + (pathAndQuery.starts_with('/') ? pathAndQuery.substr(1) : pathAndQuery);
}

std::vector<std::string> HttpTestServer::Requests() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->requests;
}

RefusingPort::RefusingPort() {
  // Bound to port 0 on loopback and never listening, so the system picks a free port that refuses
  // connections.
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) throw std::runtime_error("RefusingPort: no socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(fd_);
    throw std::runtime_error("RefusingPort: cannot bind");
  }
  // getsockname reports the port the system picked, in network byte order.
  port_ = ntohs(address.sin_port);
}

RefusingPort::~RefusingPort() { ::close(fd_); }

std::string RefusingPort::Url(const std::string& pathAndQuery) const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/" +
         (pathAndQuery.starts_with('/') ? pathAndQuery.substr(1) : pathAndQuery);
}

}  // namespace orbeta::test
