/*
 * Decides whether a host may be visited by asking the validation server over HTTP.
 * ValidateSiteOnline builds the base address from the settings, then either asks one whole-host
 * question or walks the host's domain levels through AskByDomainLevels, with each level its own
 * request. Every request goes through Ask, which percent-encodes the value, uses the DownloadInfos
 * proxy when one is set, and reports progress to the receiver installed by SetValidationStatus.
 * That receiver is the only state the module keeps.
 */
#include "navigation/online_validation.h"

#include <algorithm>
#include <array>
#include <vector>

#include "app/settings.h"
#include "lists/download.h"
#include "platform/http_client.h"

namespace orbeta {
namespace {

// Read by the progress callbacks of every request; while it is nullptr they show nothing.
ValidationStatus* gStatus = nullptr;

constexpr std::string_view kAllowAnswer = "<html>1</html>";
constexpr std::string_view kHostQuestion = "LB.php?url=";
constexpr std::string_view kLevelQuestion = "LN.php?url=";

// Labels that make a two-part top-level domain with the label after them (co.uk, com.au).
constexpr std::array<std::string_view, 8> kTopLevelPairs = {"co", "tm", "com", "off", "gen", "net", "org", "in"};

void ShowStatus(const char* text) {
  if (gStatus) gStatus->SetStatusText(text, true);
}

// The base address with the "/" the request paths are appended to.
std::string ServerAddress() {
  std::string base = Settings.ValidationServer;
  // An empty base stays empty, which is how ValidateSiteOnline sees that no server is set; a base
  // ending in "/check" becomes "/check/".
  if (!base.empty() && base.back() != '/') base += '/';
  return base;
}

// One question; true only for a complete 2xx answer whose body is the allow answer, in full.
bool Ask(const std::string& server, std::string_view question, std::string_view value, std::uint32_t timeoutMs) {
  HttpRequest request;
  request.address = server;
  request.address += question;
  request.address += EncodeQueryValue(value);
  request.timeoutMs = timeoutMs;
  if (DownloadInfos.UseProxy && !DownloadInfos.ProxyHost.empty())
    request.proxy = HttpProxy{DownloadInfos.ProxyHost, DownloadInfos.ProxyPort};
  request.events.connecting = [] { ShowStatus("Connecting..."); };
  request.events.succeeded = [] { ShowStatus("Connected to host !"); };
  request.events.failed = [] { ShowStatus("Connexion failed !"); };
  const HttpResult result = HttpGet(request);
  // The comparison is exact, so a body with a trailing line break or blanks refuses.
  return result.success && result.body == kAllowAnswer;
}

std::vector<std::string> SplitLabels(std::string_view text) {
  std::vector<std::string> labels;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = text.find('.', start);
    // "a..b" gives an empty middle label, and "" gives one empty label, so the result always has
    // at least one element for back() to read.
    labels.emplace_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) return labels;
    start = dot + 1;
  }
}

// Asks about each domain level of the host, from the registrable domain down to the host
// itself; the first refusal ends the questions.
bool AskByDomainLevels(const std::string& server, std::string_view host, std::uint32_t timeoutMs) {
  if (host.starts_with("www.")) host.remove_prefix(4);
  std::vector<std::string> labels = SplitLabels(host);
  std::string top = labels.back();
  labels.pop_back();
  // The label next to the top part first, the host's first label last.
  const std::vector<std::string> levels(labels.rbegin(), labels.rend());
  // A host without "." has only its top label left, so it is refused without a request.
  if (levels.empty()) return false;

  std::size_t first = 0;
  // "shop.co.uk" gives levels co, shop: "co" joins the top as "co.uk" and only "shop.co.uk" is
  // asked. A bare "co.uk" has one level, so it is not joined and "co.uk" itself is asked.
  if (levels.size() >= 2 &&
      std::find(kTopLevelPairs.begin(), kTopLevelPairs.end(), levels[0]) != kTopLevelPairs.end()) {
    top = levels[0] + "." + top;
    first = 1;
  } else if (levels[0] == "state" && levels.size() >= 3 && levels[1] == "city") {
    top = "city.state." + top;
    first = 2;
  }

  std::string domain = top;
  for (std::size_t i = first; i < levels.size(); ++i) {
    domain = levels[i] + "." + domain;
    if (!Ask(server, kLevelQuestion, domain, timeoutMs)) return false;
  }
  return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void SetValidationStatus(ValidationStatus* status) { gStatus = status; }

bool ValidateSiteOnline(const std::string& host, std::int32_t mode, std::uint32_t timeoutMs) {
  const std::string server = ServerAddress();
  // Without a server nobody can allow anything.
  if (server.empty()) return false;
  if (mode == 1 || IsDottedAddress(host)) return Ask(server, kHostQuestion, host, timeoutMs);
  return AskByDomainLevels(server, host, timeoutMs);
}

bool IsDottedAddress(std::string_view text) {
  // Positions of the three dots, counted from 1.
  std::array<std::size_t, 3> dot{};
  std::size_t dots = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '.') {
      if (dots == 3) return false;
      dot[dots++] = i + 1;
    } else if (!IsDigit(text[i])) {
      return false;
    }
  }
  if (dots != 3) return false;
  if (dot[0] < 2 || dot[0] > 4) return false;
  if (dot[1] < dot[0] + 2 || dot[1] > dot[0] + 4) return false;
  if (dot[2] < dot[1] + 2 || dot[2] > dot[1] + 4) return false;
  if (text.size() == dot[2]) return false;

  // The sentinel size + 1 lets the last group run to the end of the text, since every group is cut
  // at its bound minus one.
  const std::array<std::size_t, 5> bounds = {0, dot[0], dot[1], dot[2], text.size() + 1};
  for (std::size_t group = 0; group < 4; ++group) {
    const std::string_view digits = text.substr(bounds[group], bounds[group + 1] - 1 - bounds[group]);
    unsigned value = 0;
    for (char c : digits) {
      value = value * 10 + static_cast<unsigned>(c - '0');
      // Checking after each digit stops at once, so "256" fails on its third digit.
      if (value > 255) return false;
    }
    // Refuses "01" in any group and "0" as the first group; a later group of value zero passes.
    if (digits.front() == '0' && (group == 0 || value != 0)) return false;
  }
  return true;
}

std::string EncodeQueryValue(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(value.size());
  for (char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    // ":" stays plain, so a host with a port keeps its colon, while "&", "=", "/", "?" and "#" are
    // encoded: "a&b" is sent as "a%26b".
    const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || IsDigit(c) || byte == '-' ||
                       byte == '.' || byte == '_' || byte == '~' || byte == ':';
    if (plain) {
      encoded += c;
    } else {
      encoded += '%';
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 0x0F];
    }
  }
  return encoded;
}

}  // namespace orbeta
