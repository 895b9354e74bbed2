#include "lists/site_filter.h"

#include <algorithm>
#include <bit>
#include <climits>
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

// `host` equals the domain cell lowered, or ends with "." and it; an empty cell matches nothing.
bool EndsWithDomain(std::string_view host, std::string_view domain) {
  if (domain.empty() || domain.size() > host.size()) return false;
  const std::size_t at = host.size() - domain.size();
  return EqualsLowered(host.substr(at), domain) && (at == 0 || host[at - 1] == '.');
}

// The address without "scheme://" begins with the rule text lowered without it.
bool BeginsWithRule(std::string_view address, std::string_view rule) {
  const std::string_view text = WithoutSchemeSlashes(rule);
  const std::string_view target = WithoutSchemeSlashes(address);
  return !text.empty() && text.size() <= target.size() && EqualsLowered(target.substr(0, text.size()), text);
}

RowVerdict Admits(bool matches) { return matches ? RowVerdict::Allowed : RowVerdict::NoMatch; }

RowVerdict TestRow(const SiteAddress& address, const RowRules& rules, SiteRuleMode mode) {
  const std::string_view host = address.host;
  const bool strict = mode == SiteRuleMode::Strict;
  switch (rules.homePage.empty() ? '\0' : rules.homePage.front()) {
    case '*':
    case '?':
      return Admits(strict ? EndsWithDomain(host, rules.domain) : ContainsLowered(host, rules.domain));
    case '$': {
      const std::string_view rule = CleanedRuleText(rules.homePage);
      return Admits(strict ? BeginsWithRule(address.address, rule) : ContainsLowered(address.address, rule));
    }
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

// FNV-1a over the lowered bytes, taken a byte at a time so that every prefix of a text has
// its hash on the way; Finished mixes the high bits down for the slot number.
constexpr std::uint64_t kHashStart = 14695981039346656037ULL;
std::uint64_t HashStep(std::uint64_t hash, char c) {
  return (hash ^ static_cast<unsigned char>(LowerAsciiChar(c))) * 1099511628211ULL;
}
std::uint64_t Finished(std::uint64_t hash) { return hash ^ (hash >> 29); }

std::uint64_t HashLowered(std::string_view text) {
  std::uint64_t hash = kHashStart;
  for (const char c : text) hash = HashStep(hash, c);
  return Finished(hash);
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
  if (HasScheme(result.address, "file")) std::replace(result.address.begin(), result.address.end(), '/', '\\');
  result.host = GetUrlHost(result.address).host;
  return result;
}

std::string_view WithoutSchemeSlashes(std::string_view text) {
  const auto mark = text.find("://");
  if (mark == npos || mark == 0) return text;
  const auto isSchemeChar = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' ||
           c == '.';
  };
  const std::string_view scheme = text.substr(0, mark);
  return std::all_of(scheme.begin(), scheme.end(), isSchemeChar) ? text.substr(mark + 3) : text;
}

SiteDecision ScanSiteRules(const GridTable& table, const SiteAddress& address, SiteRuleMode mode) {
  for (int row = 1; row < table.RowCount(); ++row) {
    const RowVerdict verdict = TestRow(address, RulesOf(table, row), mode);
    if (verdict != RowVerdict::NoMatch) return {row, verdict == RowVerdict::Allowed};
  }
  return {};
}

SiteRuleIndex::SiteRuleIndex(const GridTable& table, SiteRuleMode mode) : revision_(table.Revision()), mode_(mode) {
  struct Patterns {
    std::vector<std::string> texts;
    std::vector<int> keys;
  } inHost, inAddress;
  struct Rows {
    std::vector<std::pair<int, std::string_view>> rows;
  } exact, hostEnds, addressStarts;
  const bool strict = mode == SiteRuleMode::Strict;
  for (int row = 1; row < table.RowCount(); ++row) {
    const RowRule rule = RuleOf(RulesOf(table, row));
    if (rule.kind == RuleKind::ExactHost) {
      exact.rows.emplace_back(row, rule.text);
      continue;
    }
    // An empty text occurs nowhere: the row never decides.
    if (rule.text.empty()) continue;
    if (strict && !rule.refuses) {
      const bool inHost = rule.kind == RuleKind::InHost;
      const std::string_view text = inHost ? rule.text : WithoutSchemeSlashes(rule.text);
      if (!text.empty()) (inHost ? hostEnds : addressStarts).rows.emplace_back(row, text);
      continue;
    }
    Patterns& patterns = rule.kind == RuleKind::InHost ? inHost : inAddress;
    patterns.texts.push_back(LowerAscii(rule.text));
    patterns.keys.push_back(RuleKey(row, rule.refuses));
  }
  const auto fill = [](TextTable& table, const Rows& rows) {
    table.Reserve(rows.rows.size());
    for (const auto& [row, text] : rows.rows) table.Add(row, text);
  };
  fill(exactHosts_, exact);
  fill(hostEnds_, hostEnds);
  fill(addressStarts_, addressStarts);
  for (const auto& [row, text] : addressStarts.rows) {
    if (startLengths_.size() <= text.size()) startLengths_.resize(text.size() + 1);
    startLengths_[text.size()] = true;
  }
  hostRules_ = FinderOf(inHost.texts, inHost.keys);
  addressRules_ = FinderOf(inAddress.texts, inAddress.keys);
}

void SiteRuleIndex::TextTable::Reserve(std::size_t count) {
  slots_.assign(std::bit_ceil(std::max<std::size_t>(16, count * 2)), Slot{});
  texts_.clear();
}

// Rows come in list order: a text already present keeps its earlier row.
void SiteRuleIndex::TextTable::Add(int row, std::string_view text) {
  const std::uint64_t hash = HashLowered(text);
  const std::size_t mask = slots_.size() - 1;
  const auto tag = static_cast<std::uint32_t>(hash >> 32);
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    Slot& slot = slots_[at];
    if (slot.row == 0) {
      if (texts_.size() + text.size() > UINT32_MAX) throw std::length_error("site list rules beyond 4 GB");
      slot = {tag, row, static_cast<std::uint32_t>(texts_.size()), static_cast<std::uint32_t>(text.size())};
      texts_ += LowerAscii(text);
      return;
    }
    if (slot.tag == tag && EqualsLowered(std::string_view(texts_).substr(slot.at, slot.size), text)) return;
  }
}

int SiteRuleIndex::TextTable::Find(std::string_view lowered) const { return FindHashed(HashLowered(lowered), lowered); }

int SiteRuleIndex::TextTable::FindHashed(std::uint64_t hash, std::string_view lowered) const {
  const std::size_t mask = slots_.size() - 1;
  const auto tag = static_cast<std::uint32_t>(hash >> 32);
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (slot.row == 0) return 0;
    if (slot.tag == tag && std::string_view(texts_).substr(slot.at, slot.size) == lowered) return slot.row;
  }
}

// The least key of the strict admitting rows: the host itself and each of its ends after a
// ".", and each beginning of the address whose length some rule has.
int SiteRuleIndex::LeastStrictKey(const SiteAddress& address) const {
  int row = INT_MAX;
  const auto take = [&row](int found) {
    if (found != 0) row = std::min(row, found);
  };
  const std::string_view host = address.host;
  take(hostEnds_.Find(host));
  for (auto dot = host.find('.'); dot != npos; dot = host.find('.', dot + 1))
    take(hostEnds_.Find(host.substr(dot + 1)));
  const std::string_view target = WithoutSchemeSlashes(address.address);
  std::uint64_t hash = kHashStart;
  for (std::size_t size = 1; size <= target.size() && size < startLengths_.size(); ++size) {
    hash = HashStep(hash, target[size - 1]);
    if (startLengths_[size]) take(addressStarts_.FindHashed(Finished(hash), target.substr(0, size)));
  }
  return row == INT_MAX ? SubstringFinder::kNone : RuleKey(row, false);
}

SiteDecision SiteRuleIndex::Decide(const SiteAddress& address) const {
  int key = SubstringFinder::kNone;
  if (const int row = exactHosts_.Find(address.host)) key = RuleKey(row, false);
  key = std::min(key, hostRules_.LeastKeyIn(address.host));
  key = std::min(key, addressRules_.LeastKeyIn(address.address));
  if (mode_ == SiteRuleMode::Strict) key = std::min(key, LeastStrictKey(address));
  if (key == SubstringFinder::kNone) return {};
  return {key / 2, key % 2 == 0};
}

}  // namespace orbeta
