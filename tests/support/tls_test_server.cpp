/*
 * Runs a loopback TLS server for tests, with a fresh ECDSA P-256 key and a self-signed certificate
 * built at construction. The constructor binds an ephemeral port and starts an acceptor thread,
 * which polls in 100 ms steps and starts one thread per connection. Each connection peeks its
 * first byte: a TLS handshake record is served over GnuTLS, anything else is read as a plain-text
 * request. Handshake counts and request lines are shared under one mutex. The destructor sets
 * `stopping`, joins the acceptor (which first joins its connection threads), then closes the
 * socket.
 */
#include "support/tls_test_server.h"

#include <arpa/inet.h>
#include <gnutls/crypto.h>
#include <gnutls/gnutls.h>
#include <gnutls/x509.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <type_traits>

namespace orbeta::test {
namespace {

using PrivateKey = std::unique_ptr<std::remove_pointer_t<gnutls_x509_privkey_t>, decltype(&gnutls_x509_privkey_deinit)>;
using Certificate = std::unique_ptr<std::remove_pointer_t<gnutls_x509_crt_t>, decltype(&gnutls_x509_crt_deinit)>;
using Credentials = std::unique_ptr<std::remove_pointer_t<gnutls_certificate_credentials_t>,
                                    decltype(&gnutls_certificate_free_credentials)>;
using Session = std::unique_ptr<std::remove_pointer_t<gnutls_session_t>, decltype(&gnutls_deinit)>;

constexpr auto kPatience = std::chrono::seconds(3);
constexpr unsigned char kHandshakeRecord = 0x16;

// GnuTLS reports errors as negative codes, and each one becomes an exception naming the step.
void Check(int result, const char* what) {
  if (result < 0)
    throw std::runtime_error(std::string("the TLS test server: ") + what + ": " + gnutls_strerror(result));
}

PrivateKey NewKey() {
  gnutls_x509_privkey_t key = nullptr;
  Check(gnutls_x509_privkey_init(&key), "key");
  // Ownership is taken before generation, so a failed generation still frees the key.
  PrivateKey owned(key, gnutls_x509_privkey_deinit);
  Check(gnutls_x509_privkey_generate(key, GNUTLS_PK_ECDSA, GNUTLS_CURVE_TO_BITS(GNUTLS_ECC_CURVE_SECP256R1), 0),
        "key generation");
  return owned;
}

// A self-signed server certificate for 127.0.0.1, or for another host, valid or expired.
Certificate NewCertificate(TestCertificate kind, gnutls_x509_privkey_t key) {
  gnutls_x509_crt_t made = nullptr;
  Check(gnutls_x509_crt_init(&made), "certificate");
  Certificate certificate(made, gnutls_x509_crt_deinit);
  const std::time_t now = std::time(nullptr), day = 24 * 3600;
  const bool expired = kind == TestCertificate::kExpired;
  unsigned char serial[8];
  Check(gnutls_rnd(GNUTLS_RND_NONCE, serial, sizeof serial), "serial");
  // Clearing the top bit keeps the eight random bytes a positive integer in the certificate's
  // encoding.
  serial[0] &= 0x7F;  // a positive number
  Check(gnutls_x509_crt_set_version(made, 3), "version");
  Check(gnutls_x509_crt_set_serial(made, serial, sizeof serial), "serial");
  // An expired certificate ran from ten days ago until one day ago; the others run from one day
  // ago to one day ahead.
  Check(gnutls_x509_crt_set_activation_time(made, expired ? now - 10 * day : now - day), "activation");
  Check(gnutls_x509_crt_set_expiration_time(made, expired ? now - day : now + day), "expiration");
  if (kind == TestCertificate::kOtherHost) {
    const std::string host = "intranet.example";
    Check(gnutls_x509_crt_set_dn_by_oid(made, GNUTLS_OID_X520_COMMON_NAME, 0, host.data(), host.size()), "name");
    Check(gnutls_x509_crt_set_subject_alt_name(made, GNUTLS_SAN_DNSNAME, host.data(), host.size(), GNUTLS_FSAN_SET),
          "host");
  } else {
    const std::string name = "127.0.0.1";
    const unsigned char loopback[] = {127, 0, 0, 1};
    Check(gnutls_x509_crt_set_dn_by_oid(made, GNUTLS_OID_X520_COMMON_NAME, 0, name.data(), name.size()), "name");
    Check(gnutls_x509_crt_set_subject_alt_name(made, GNUTLS_SAN_IPADDRESS, loopback, sizeof loopback, GNUTLS_FSAN_SET),
          "address");
  }
  // Not a certificate authority; -1 sets no path length limit.
  Check(gnutls_x509_crt_set_basic_constraints(made, 0, -1), "constraints");
  Check(gnutls_x509_crt_set_key_usage(made, GNUTLS_KEY_DIGITAL_SIGNATURE), "key usage");
  Check(gnutls_x509_crt_set_key(made, key), "public key");
  // Signed with its own key and with itself as issuer, which is what makes it self-signed.
  Check(gnutls_x509_crt_sign2(made, made, key, GNUTLS_DIG_SHA256, 0), "signature");
  return certificate;
}

Credentials NewCredentials(TestCertificate kind) {
  const PrivateKey key = NewKey();
  const Certificate certificate = NewCertificate(kind, key.get());
  gnutls_certificate_credentials_t made = nullptr;
  Check(gnutls_certificate_allocate_credentials(&made), "credentials");
  Credentials credentials(made, gnutls_certificate_free_credentials);
  gnutls_x509_crt_t chain[] = {certificate.get()};
  Check(gnutls_certificate_set_x509_key(made, chain, 1, key.get()), "server key");  // copies both
  return credentials;
}

// Up to the first line break of what `receive` gives (bytes read, or <= 0 at the end).
std::string FirstLine(const std::function<long(char*, std::size_t)>& receive) {
  std::string text;
  char buffer[1024];
  // Reading stops at a CRLF, at the end of the data, or once 8192 bytes are held; the cap is
  // checked before each read, so one more read of up to 1024 bytes can pass it.
  while (text.find("\r\n") == std::string::npos && text.size() < 8192) {
    const long got = receive(buffer, sizeof buffer);
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  // "GET / HTTP/1.1\r\nHost: x" gives "GET / HTTP/1.1"; with no CRLF, all the text read is
  // returned.
  return text.substr(0, text.find("\r\n"));
}

}  // namespace

struct TlsTestServer::Impl {
  Credentials credentials{nullptr, gnutls_certificate_free_credentials};
  int fd = -1;
  int port = 0;
  std::atomic<bool> stopping{false};
  std::thread acceptor;
  // Only the acceptor thread touches this vector, so it needs no lock.
  std::vector<std::thread> connections;  // the acceptor's own

  // Guards `handshakes` and `requests`, which connection threads write and the test thread reads.
  mutable std::mutex mutex;
  int handshakes = 0;
  std::vector<std::string> requests;

  void Accept() {
    while (!stopping) {
      pollfd ready{fd, POLLIN, 0};
      // The 100 ms poll lets the loop see `stopping` within a tenth of a second.
      if (::poll(&ready, 1, 100) <= 0) continue;
      const int client = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
      if (client >= 0) connections.emplace_back([this, client] { Serve(client); });
    }
    // The connection threads are joined here, before the destructor closes the listening socket.
    for (std::thread& connection : connections) connection.join();
  }

  // Waits, while the server runs, until `client` has bytes to read; false after kPatience.
  bool Readable(int client) const {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    // Setting `stopping` ends the wait early, so the destructor's joins do not each wait out the
    // full three seconds.
    while (!stopping && std::chrono::steady_clock::now() < deadline) {
      pollfd readable{client, POLLIN, 0};
      if (::poll(&readable, 1, 100) > 0) return true;
    }
    return false;
  }

  void Record(const std::string& requestLine) {
    std::lock_guard lock(mutex);
    requests.push_back(requestLine);
  }

  // A handshake record starts TLS; anything else is taken as a request in plain text.
  void Serve(int client) {
    unsigned char first = 0;
    // MSG_PEEK leaves the byte in the socket, so GnuTLS still reads the whole record.
    if (Readable(client) && ::recv(client, &first, 1, MSG_PEEK) == 1) {
      if (first == kHandshakeRecord) {
        ServeTls(client);
      } else {
        Record(FirstLine([&](char* buffer, std::size_t size) -> long {
          // Returning -1 when nothing arrives in time ends FirstLine with what it has.
          return Readable(client) ? ::recv(client, buffer, size, 0) : -1;
        }));
      }
    }
    ::close(client);
  }

  // Only a client that accepted the certificate gets past the handshake and can send a request.
  void ServeTls(int client) {
    {
      std::lock_guard lock(mutex);
      // Counted before the handshake, so a client that rejects the certificate and aborts is
      // counted too.
      ++handshakes;
    }
    gnutls_session_t made = nullptr;
    if (gnutls_init(&made, GNUTLS_SERVER) < 0) return;
    const Session session(made, gnutls_deinit);
    const unsigned patienceMs = std::chrono::duration_cast<std::chrono::milliseconds>(kPatience).count();
    gnutls_set_default_priority(made);
    gnutls_credentials_set(made, GNUTLS_CRD_CERTIFICATE, credentials.get());
    gnutls_transport_set_int(made, client);
    gnutls_handshake_set_timeout(made, patienceMs);
    gnutls_record_set_timeout(made, patienceMs);
    int result = 0;
    // Non-fatal codes, such as a read that would block or was interrupted, are retried; the
    // three-second handshake timeout bounds the loop.
    do result = gnutls_handshake(made);
    while (result < 0 && !gnutls_error_is_fatal(result));
    if (result < 0) return;
    Record(FirstLine([&](char* buffer, std::size_t size) -> long { return gnutls_record_recv(made, buffer, size); }));
    const std::string body = "<html><title>Escaped</title><body>the page behind the certificate</body></html>";
    const std::string answer =
        "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(body.size()) +
        "\r\nConnection: close\r\n\r\n" + body;
    gnutls_record_send(made, answer.data(), answer.size());
    // SHUT_WR sends the close notice without waiting for the client's.
    gnutls_bye(made, GNUTLS_SHUT_WR);
  }
};

TlsTestServer::TlsTestServer(TestCertificate certificate) : impl_(std::make_unique<Impl>()) {
  // The credentials are built before the socket, so a GnuTLS failure throws with no socket open.
  impl_->credentials = NewCredentials(certificate);
  impl_->fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port, which getsockname then reads back into `address`.
  socklen_t size = sizeof address;
  if (impl_->fd < 0 || ::bind(impl_->fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      ::listen(impl_->fd, 16) != 0 || ::getsockname(impl_->fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    if (impl_->fd >= 0) ::close(impl_->fd);
    throw std::runtime_error("the TLS test server cannot listen");
  }
  impl_->port = ntohs(address.sin_port);
  // The raw Impl pointer stays valid because the destructor joins this thread before `impl_` is
  // freed.
  impl_->acceptor = std::thread([impl = impl_.get()] { impl->Accept(); });
}

TlsTestServer::~TlsTestServer() {
  impl_->stopping = true;
  impl_->acceptor.join();
  ::close(impl_->fd);
}

int TlsTestServer::Port() const { return impl_->port; }

std::string TlsTestServer::Url(const std::string& pathAndQuery) const {
  return "https://127.0.0.1:" + std::to_string(impl_->port) + "/" +
         (pathAndQuery.starts_with('/') ? pathAndQuery.substr(1) : pathAndQuery);
}

int TlsTestServer::Handshakes() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->handshakes;
}

std::vector<std::string> TlsTestServer::Requests() const {
  std::lock_guard lock(impl_->mutex);
  // A copy is returned under the lock, so the caller's vector does not change while connections go
  // on.
  return impl_->requests;
}

}  // namespace orbeta::test
