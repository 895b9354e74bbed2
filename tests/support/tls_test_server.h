// A TLS server on 127.0.0.1 whose certificate nothing trusts: made by GnuTLS when the server
// starts (no key is kept anywhere), self-signed, and also expired or issued for another host if
// asked. It records the TLS handshakes that clients begin and every request line that reaches
// it, in TLS or in plain text, and answers a request with a page titled "Escaped".
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace orbeta::test {

enum class TestCertificate {
  kSelfSigned,  // for 127.0.0.1, valid now
  kExpired,     // for 127.0.0.1, expired yesterday
  kOtherHost,   // for intranet.example only, valid now
};

class TlsTestServer {
 public:
  explicit TlsTestServer(TestCertificate certificate = TestCertificate::kSelfSigned);  // listening on return
  ~TlsTestServer();
  TlsTestServer(const TlsTestServer&) = delete;
  TlsTestServer& operator=(const TlsTestServer&) = delete;

  int Port() const;
  // "https://127.0.0.1:<port>/" followed by `pathAndQuery` without its leading "/".
  std::string Url(const std::string& pathAndQuery) const;

  // Connections whose client began a TLS handshake.
  int Handshakes() const;
  // The request lines received, in order ("GET /page.html HTTP/1.1").
  std::vector<std::string> Requests() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace orbeta::test
