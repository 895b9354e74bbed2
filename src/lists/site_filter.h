// The site list's address rules: which row of a table decides about an address, read row by
// row in list order or looked up in an index of the table.
//
// The home page cell's first character gives a row's rule: "*" and "?" admit every host that
// holds the domain cell, "&" refuses them; "$" admits every address that holds the rest of the
// home page cell, "!" refuses them; any other row admits exactly the host of its domain cell.
// Letters A to Z compare without case; an empty domain or rule text occurs nowhere. The first
// row whose rule matches decides. A table narrower than the home page column has empty rules.
//
// Strict rules narrow the two admitting searches, so that a row admits only what its owner
// names: a "*" or "?" row admits the host that equals the domain cell or ends with "." and the
// domain cell; a "$" row admits an address that, without its scheme and "//", begins with the
// rest of the home page cell (itself without scheme and "//"). The refusing rows keep their
// searches: a wider refusal is safe.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lists/grid_table.h"
#include "lists/substring_finder.h"

namespace orbeta {

enum class SiteRuleMode { Contains, Strict };

// An address as the rules read it: trimmed, lower-cased (A to Z), without a leading rule
// character, with back slashes in a file address (an address of the "file" scheme; any other
// address keeps its slashes whatever its path, query or fragment hold); and the host the
// browser would contact.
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
SiteDecision ScanSiteRules(const GridTable& table, const SiteAddress& address,
                           SiteRuleMode mode = SiteRuleMode::Contains);

// The decisions of ScanSiteRules for one revision of one table, each in a time that does not
// grow with the number of rows: a hash table of the exact hosts and one substring automaton
// each for the host rules and the address rules.
class SiteRuleIndex {
 public:
  explicit SiteRuleIndex(const GridTable& table, SiteRuleMode mode = SiteRuleMode::Contains);

  // The revision of the table the index was built from, and the rules it reads.
  std::uint64_t Revision() const { return revision_; }
  SiteRuleMode Mode() const { return mode_; }
  // The decision for the table as it was at Revision(); the index keeps what it needs.
  SiteDecision Decide(const SiteAddress& address) const;

 private:
  // Lowered texts and the first row that gave each: open addressing, a power of two in size.
  class TextTable {
   public:
    void Reserve(std::size_t count);
    void Add(int row, std::string_view text);  // a text already present keeps its earlier row
    int Find(std::string_view lowered) const;  // 0: absent
    int FindHashed(std::uint64_t hash, std::string_view lowered) const;

   private:
    struct Slot {
      std::uint32_t tag = 0;
      int row = 0;           // 0: free
      std::uint32_t at = 0;  // the lowered text in texts_
      std::uint32_t size = 0;
    };
    std::vector<Slot> slots_ = std::vector<Slot>(16);
    std::string texts_;  // side by side: a lookup reads one place, not the table
  };

  int LeastStrictKey(const SiteAddress& address) const;

  std::uint64_t revision_;
  SiteRuleMode mode_;
  TextTable exactHosts_;
  SubstringFinder hostRules_;     // keys: row * 2, + 1 for a refusing row
  SubstringFinder addressRules_;  // the same
  // Strict admitting rows: the domains a host may equal or end with after a ".", and the
  // address beginnings with the lengths that occur among them.
  TextTable hostEnds_;
  TextTable addressStarts_;
  std::vector<bool> startLengths_;
};

// The text without a leading "scheme://" (letters, digits, "+", "-" and "." before "://").
std::string_view WithoutSchemeSlashes(std::string_view text);

// Letters A to Z lowered in `cell` gives `lowered`, without building the lowered copy.
bool EqualsLowered(std::string_view lowered, std::string_view cell);

}  // namespace orbeta
