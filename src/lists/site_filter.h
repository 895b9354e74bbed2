// The site list's address rules: which row of a table decides about an address, read row by
// row in list order or looked up in an index of the table.
//
// The home page cell's first character gives a row's rule: "*" and "?" admit every host that
// holds the domain cell, "&" refuses them; "$" admits every address that holds the rest of the
// home page cell, "!" refuses them; any other row admits exactly the host of its domain cell.
// Letters A to Z compare without case; an empty domain or rule text occurs nowhere. The first
// row whose rule matches decides. A table narrower than the home page column has empty rules.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lists/grid_table.h"
#include "lists/substring_finder.h"

namespace orbeta {

// An address as the rules read it: trimmed, lower-cased (A to Z), without a leading rule
// character, with back slashes in a file address; and the host the browser would contact.
struct SiteAddress {
  std::string address;
  std::string host;
};
SiteAddress ReadSiteAddress(std::string_view url);

// The row that decides about an address; row 0 when no row does.
struct SiteDecision {
  int row = 0;
  bool allowed = false;
  friend bool operator==(const SiteDecision&, const SiteDecision&) = default;
};

// Reads the data rows one by one until one decides.
SiteDecision ScanSiteRules(const GridTable& table, const SiteAddress& address);

// The decisions of ScanSiteRules for one revision of one table, each in a time that does not
// grow with the number of rows: a hash table of the exact hosts and one substring automaton
// each for the host rules and the address rules.
class SiteRuleIndex {
 public:
  explicit SiteRuleIndex(const GridTable& table);

  // The revision of the table the index was built from.
  std::uint64_t Revision() const { return revision_; }
  // The decision for the table as it was at Revision(); the index keeps what it needs.
  SiteDecision Decide(const SiteAddress& address) const;

 private:
  struct HostSlot {
    std::uint32_t tag = 0;
    int row = 0;           // 0: free
    std::uint32_t at = 0;  // the lowered host in hostTexts_
    std::uint32_t size = 0;
  };

  void AddExactHost(int row, std::string_view domain);
  int FindExactHost(std::string_view host) const;

  std::uint64_t revision_;
  std::vector<HostSlot> hosts_;   // open addressing, a power of two in size
  std::string hostTexts_;         // the hosts side by side: a lookup reads one place, not the table
  SubstringFinder hostRules_;     // keys: row * 2, + 1 for a refusing row
  SubstringFinder addressRules_;  // the same
};

// Letters A to Z lowered in `cell` gives `lowered`, without building the lowered copy.
bool EqualsLowered(std::string_view lowered, std::string_view cell);

}  // namespace orbeta
