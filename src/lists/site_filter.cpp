#include "lists/site_filter.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <stdexcept>

#include "lists/site_list.h"
#include "navigation/url_analysis.h"

namespace orbeta {
namespace {

using S = SiteRecord;
constexpr auto npos = std::string_view::npos;

char LowerAsciiChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// `cell` lowered occurs in `lowered`; an empty cell occurs nowhere.
bool ContainsLowered(std::string_view lowered, std::string_view cell) {
  if (cell.empty() || cell.size() > lowered.size()) return false;
  const char first = LowerAsciiChar(cell.front());
  const std::size_t last = lowered.size() - cell.size();
  for (std::size_t at = lowered.find(first); at != npos && at <= last; at = lowered.find(first, at + 1)) {
    if (EqualsLowered(lowered.substr(at + 1, cell.size() - 1), cell.substr(1))) return true;
  }
  return false;
}

// The home page cell of a "$" or "!" row as StripRuleChar cleans it, still to be lowered:
// the rule character stands first, so only trailing controls and that character go.
std::string_view CleanedRuleText(std::string_view homePage) { return TrimControls(homePage).substr(1); }

struct RowRules {
  std::string_view domain;
  std::string_view homePage;
};

// A table narrowed below its nine columns reads as empty domain and home page cells.
RowRules RulesOf(const GridTable& table, int row) {
  if (table.ColCount() <= S::HomePage) return {};
  return {table.Cell(S::Domain, row), table.Cell(S::HomePage, row)};
}

enum class RowVerdict { NoMatch, Allowed, NotListed };

RowVerdict TestRow(const SiteAddress& address, const RowRules& rules) {
  const std::string_view host = address.host;
  switch (rules.homePage.empty() ? '\0' : rules.homePage.front()) {
    case '*':
    case '?':
      return ContainsLowered(host, rules.domain) ? RowVerdict::Allowed : RowVerdict::NoMatch;
    case '$':
      return ContainsLowered(address.address, CleanedRuleText(rules.homePage)) ? RowVerdict::Allowed
                                                                               : RowVerdict::NoMatch;
    case '!':
      return ContainsLowered(address.address, CleanedRuleText(rules.homePage)) ? RowVerdict::NotListed
                                                                               : RowVerdict::NoMatch;
    case '&':
      return ContainsLowered(host, rules.domain) ? RowVerdict::NotListed : RowVerdict::NoMatch;
    default:  // "<" and plain home pages: exactly this host
      return EqualsLowered(host, rules.domain) ? RowVerdict::Allowed : RowVerdict::NoMatch;
  }
}

// --- The index -----------------------------------------------------------------------------

// Where a row's rule looks and what it gives; the index's reading of TestRow.
enum class RuleKind { ExactHost, InHost, InAddress };
struct RowRule {
  RuleKind kind;
  bool refuses;
  std::string_view text;  // to be lowered
};

RowRule RuleOf(const RowRules& rules) {
  switch (rules.homePage.empty() ? '\0' : rules.homePage.front()) {
    case '*':
    case '?':
      return {RuleKind::InHost, false, rules.domain};
    case '&':
      return {RuleKind::InHost, true, rules.domain};
    case '$':
      return {RuleKind::InAddress, false, CleanedRuleText(rules.homePage)};
    case '!':
      return {RuleKind::InAddress, true, CleanedRuleText(rules.homePage)};
    default:
      return {RuleKind::ExactHost, false, rules.domain};
  }
}

std::uint64_t HashLowered(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(LowerAsciiChar(c));
    hash *= 1099511628211ULL;
  }
  return hash ^ (hash >> 29);
}

// Keys order the matches by row; the low bit tells a refusing row.
int RuleKey(int row, bool refuses) { return row * 2 + (refuses ? 1 : 0); }

SubstringFinder FinderOf(const std::vector<std::string>& texts, const std::vector<int>& keys) {
  std::vector<std::pair<std::string_view, int>> patterns;
  patterns.reserve(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) patterns.emplace_back(texts[i], keys[i]);
  return SubstringFinder(patterns);
}

}  // namespace

bool EqualsLowered(std::string_view lowered, std::string_view cell) {
  if (lowered.size() != cell.size()) return false;
  for (std::size_t i = 0; i < cell.size(); ++i) {
    if (LowerAsciiChar(cell[i]) != lowered[i]) return false;
  }
  return true;
}

SiteAddress ReadSiteAddress(std::string_view url) {
  SiteAddress result{StripRuleChar(url), {}};
  if (result.address.find("file://") != npos) std::replace(result.address.begin(), result.address.end(), '/', '\\');
  result.host = GetUrlHost(result.address).host;
  return result;
}

SiteDecision ScanSiteRules(const GridTable& table, const SiteAddress& address) {
  for (int row = 1; row < table.RowCount(); ++row) {
    const RowVerdict verdict = TestRow(address, RulesOf(table, row));
    if (verdict != RowVerdict::NoMatch) return {row, verdict == RowVerdict::Allowed};
  }
  return {};
}

SiteRuleIndex::SiteRuleIndex(const GridTable& table) : revision_(table.Revision()) {
  struct Patterns {
    std::vector<std::string> texts;
    std::vector<int> keys;
  } inHost, inAddress;
  std::vector<int> exactRows;
  for (int row = 1; row < table.RowCount(); ++row) {
    const RowRule rule = RuleOf(RulesOf(table, row));
    if (rule.kind == RuleKind::ExactHost) {
      exactRows.push_back(row);
      continue;
    }
    // An empty text occurs nowhere: the row never decides.
    if (rule.text.empty()) continue;
    Patterns& patterns = rule.kind == RuleKind::InHost ? inHost : inAddress;
    patterns.texts.push_back(LowerAscii(rule.text));
    patterns.keys.push_back(RuleKey(row, rule.refuses));
  }
  hosts_.resize(std::bit_ceil(std::max<std::size_t>(16, exactRows.size() * 2)));
  for (const int row : exactRows) AddExactHost(row, RulesOf(table, row).domain);
  hostRules_ = FinderOf(inHost.texts, inHost.keys);
  addressRules_ = FinderOf(inAddress.texts, inAddress.keys);
}

// Rows come in list order: a host already present keeps its earlier row.
void SiteRuleIndex::AddExactHost(int row, std::string_view domain) {
  const std::uint64_t hash = HashLowered(domain);
  const std::size_t mask = hosts_.size() - 1;
  const auto tag = static_cast<std::uint32_t>(hash >> 32);
  for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    HostSlot& entry = hosts_[slot];
    if (entry.row == 0) {
      if (hostTexts_.size() + domain.size() > UINT32_MAX) throw std::length_error("site list hosts beyond 4 GB");
      entry = {tag, row, static_cast<std::uint32_t>(hostTexts_.size()), static_cast<std::uint32_t>(domain.size())};
      hostTexts_ += LowerAscii(domain);
      return;
    }
    if (entry.tag == tag && EqualsLowered(std::string_view(hostTexts_).substr(entry.at, entry.size), domain)) return;
  }
}

int SiteRuleIndex::FindExactHost(std::string_view host) const {
  const std::uint64_t hash = HashLowered(host);
  const std::size_t mask = hosts_.size() - 1;
  const auto tag = static_cast<std::uint32_t>(hash >> 32);
  for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const HostSlot& entry = hosts_[slot];
    if (entry.row == 0) return 0;
    if (entry.tag == tag && std::string_view(hostTexts_).substr(entry.at, entry.size) == host) return entry.row;
  }
}

SiteDecision SiteRuleIndex::Decide(const SiteAddress& address) const {
  int key = SubstringFinder::kNone;
  if (const int row = FindExactHost(address.host)) key = RuleKey(row, false);
  key = std::min(key, hostRules_.LeastKeyIn(address.host));
  key = std::min(key, addressRules_.LeastKeyIn(address.address));
  if (key == SubstringFinder::kNone) return {};
  return {key / 2, key % 2 == 0};
}

}  // namespace orbeta
