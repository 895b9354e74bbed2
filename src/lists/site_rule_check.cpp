#include "lists/site_rule_check.h"

#include "lists/site_filter.h"
#include "lists/site_list.h"
#include "navigation/url_analysis.h"

namespace orbeta {
namespace {

// A host nobody but an attacker names in a site row.
constexpr char kOtherHost[] = "attacker.example";

// Addresses on a host the row does not name that its rule may admit, best first.
std::vector<std::string> CandidatesOf(std::string_view domain, std::string_view homePage, bool strictRules) {
  const std::string_view cell = TrimControls(homePage);
  switch (cell.empty() ? '\0' : cell.front()) {
    case '*':
    case '?': {
      const std::string host = LowerAscii(TrimControls(domain));
      if (host.empty() || strictRules) return {};
      return {"http://" + host + "." + kOtherHost + "/"};
    }
    case '$': {
      const std::string text = LowerAscii(WithoutSchemeSlashes(cell.substr(1)));
      if (text.empty()) return {};
      // A text without "/" is a host's beginning in the strict rules: longer hosts begin with it.
      const bool endsInHost = text.find('/') == std::string::npos;
      if (strictRules)
        return endsInHost ? std::vector<std::string>{"http://" + text + "." + kOtherHost + "/"}
                          : std::vector<std::string>{};
      const std::string path = text.front() == '/' ? text : "/" + text;
      return {"http://" + std::string(kOtherHost) + path, "http://" + std::string(kOtherHost) + "/?" + text};
    }
    default:
      return {};
  }
}

}  // namespace

std::vector<WideSiteRow> FindWideSiteRows(const GridTable& table, bool strictRules, const AddressAdmitted& admitted) {
  std::vector<WideSiteRow> found;
  if (table.ColCount() <= SiteRecord::HomePage) return found;
  const SiteRuleIndex rules(table, strictRules ? SiteRuleMode::Strict : SiteRuleMode::Contains);
  for (int row = 1; row < table.RowCount(); ++row) {
    const std::string_view homePage = table.Cell(SiteRecord::HomePage, row);
    for (const std::string& example : CandidatesOf(table.Cell(SiteRecord::Domain, row), homePage, strictRules)) {
      // The row itself must be what lets the address in, not another row after it.
      if (rules.Decide(ReadSiteAddress(example)).row != row || !admitted(example)) continue;
      found.push_back({row, std::string(table.Cell(SiteRecord::Name, row)), std::string(homePage), example});
      break;
    }
  }
  return found;
}

std::string WideSiteRowLine(const WideSiteRow& row) { return row.name + " (" + row.homePage + "): " + row.example; }

}  // namespace orbeta
