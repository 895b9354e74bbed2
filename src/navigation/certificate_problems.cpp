/*
 * Turns GLib's TLS certificate flags into problems through kProblems, which pairs each problem
 * with its flag, visitor text and log name. RefuseUntrustedCertificate marks the navigation
 * refused, shows the refusal in the status bar and records it in the event log and the visit log.
 * It then returns the refusal page, which lists the problems' dictionary texts.
 */
#include "navigation/certificate_problems.h"

#include <gio/gio.h>

#include <ctime>
#include <iterator>

#include "app/recovery_pages.h"
#include "app/settings.h"
#include "language/dictionary.h"
#include "language/text_ids.h"
#include "navigation/navigation_filter.h"
#include "navigation/url_analysis.h"
#include "navigation/visit_log.h"
#include "platform/event_log.h"

namespace orbeta {
namespace {

struct ProblemRow {
  CertificateProblem problem;
  unsigned flag;  // GTlsCertificateFlags
  int textId;
  const char* name;
};

// In the order the visitor reads them: who issued it, for whom, when, then the rest.
constexpr ProblemRow kProblems[] = {
    {CertificateProblem::kUnknownAuthority, G_TLS_CERTIFICATE_UNKNOWN_CA, text::kCertificateUnknownAuthority,
     "unknown authority"},
    {CertificateProblem::kWrongHost, G_TLS_CERTIFICATE_BAD_IDENTITY, text::kCertificateWrongHost, "wrong host"},
    {CertificateProblem::kExpired, G_TLS_CERTIFICATE_EXPIRED, text::kCertificateExpired, "expired"},
    {CertificateProblem::kNotYetValid, G_TLS_CERTIFICATE_NOT_ACTIVATED, text::kCertificateNotYetValid, "not yet valid"},
    {CertificateProblem::kRevoked, G_TLS_CERTIFICATE_REVOKED, text::kCertificateRevoked, "revoked"},
    {CertificateProblem::kInsecure, G_TLS_CERTIFICATE_INSECURE, text::kCertificateInsecure, "insecure algorithm"},
    {CertificateProblem::kGeneric, G_TLS_CERTIFICATE_GENERIC_ERROR, text::kCertificateUnchecked, "not checked"},
};

const ProblemRow& RowOf(CertificateProblem problem) {
  for (const ProblemRow& row : kProblems)
    if (row.problem == problem) return row;
  // A problem value missing from the table gives the last row, that of kGeneric.
  return kProblems[std::size(kProblems) - 1];
}

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  return local;
}

}  // namespace

std::vector<CertificateProblem> CertificateProblems(unsigned tlsFlags) {
  std::vector<CertificateProblem> problems;
  unsigned known = 0;
  for (const ProblemRow& row : kProblems) {
    // Collects every flag the table knows, so unknown bits can be detected afterwards.
    known |= row.flag;
    if (tlsFlags & row.flag) problems.push_back(row.problem);
  }
  // UNKNOWN_CA | EXPIRED gives those two problems. An extra unknown bit, or no bits at all, adds
  // kGeneric. The test skips this when GENERIC_ERROR was set, since the table loop has already
  // added kGeneric and it must appear only once.
  const bool unexplained = tlsFlags == 0 || (tlsFlags & ~known) != 0;
  if (unexplained && !(tlsFlags & G_TLS_CERTIFICATE_GENERIC_ERROR)) problems.push_back(CertificateProblem::kGeneric);
  return problems;
}

int ProblemTextId(CertificateProblem problem) { return RowOf(problem).textId; }

std::string ProblemNames(const std::vector<CertificateProblem>& problems) {
  std::string names;
  // Names are joined with ", " and no leading separator.
  for (CertificateProblem problem : problems) names += (names.empty() ? "" : ", ") + std::string(RowOf(problem).name);
  return names;
}

std::string RefuseUntrustedCertificate(NavigationContext& context, const std::string& address, unsigned tlsFlags) {
  const std::vector<CertificateProblem> problems = CertificateProblems(tlsFlags);
  const std::string reasons = ProblemNames(problems);
  context.navigationState = nsRefused;
  context.SetStatusText(Dictionary().GetText(text::kThePage) + " " + GetUrlHost(address).host + " " +
                            Dictionary().GetText(text::kCertificateRefused),
                        true);
  LogEvent("refused " + address + ": its certificate is not trusted (" + reasons + ")");
  // A visit log that cannot be written is only warned about; the refusal page is still returned.
  if (!AppendVisitLogLine(CertificateRefusalLine(LocalNow(), address, reasons)))
    LogWarning("the visit log cannot be written: the refusal of " + address + " is not in it");
  std::vector<int> reasonTexts;
  for (CertificateProblem problem : problems) reasonTexts.push_back(ProblemTextId(problem));
  return CertificateRefusedPageHtml(address, reasonTexts, Settings.HomePage);
}

}  // namespace orbeta
