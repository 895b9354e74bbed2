// Pages whose TLS certificate the engine did not trust: why, from GLib's certificate flags, in
// the visitor's language and in the log's words, and the kiosk's refusal of such a page.
#pragma once

#include <string>
#include <vector>

namespace orbeta {

class NavigationContext;

enum class CertificateProblem { kUnknownAuthority, kWrongHost, kExpired, kNotYetValid, kRevoked, kInsecure, kGeneric };

// The problems that `tlsFlags` (GTlsCertificateFlags bits) names, each once, in the order above.
// Bits of no known problem, and no bits at all, give kGeneric: a refusal always has a reason.
std::vector<CertificateProblem> CertificateProblems(unsigned tlsFlags);

// The dictionary text that tells a visitor the problem.
int ProblemTextId(CertificateProblem problem);

// The problems in the log's words: "unknown authority, expired".
std::string ProblemNames(const std::vector<CertificateProblem>& problems);

// The engine did not load `address` (Windows-1252) for its certificate: the status bar and its
// icon show the refusal, the log and the visit log record it. Gives the kiosk's refusal page
// (UTF-8 HTML) to show under the address. A visit log that cannot be written is logged as a
// warning; the refusal stands.
std::string RefuseUntrustedCertificate(NavigationContext& context, const std::string& address, unsigned tlsFlags);

}  // namespace orbeta
