// Site rows that let in more than their owner named: a "*" or "?" row admits every host that
// holds its domain (museum.evil.example for "museum"), a "$" row its text in any address. Each
// is reported with an address of another host that the row admits, so the owner sees the door.
// `orbeta-admin check` prints them and the site editor shows them after a save.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "lists/grid_table.h"

namespace orbeta {

// A row whose rule admits a host that is neither its domain nor one of its sub-domains (for a
// "$" row: the host its text begins with), with an address that proves it.
struct WideSiteRow {
  int row = 0;
  std::string name;      // the row's site name
  std::string homePage;  // the rule cell as written
  std::string example;   // an address of another host that the row admits
};

// Decides whether the kiosk would open an address.
using AddressAdmitted = std::function<bool(const std::string& url)>;

// The rows of `table` that admit more than their owner named, in list order. Only examples
// that the row itself decides and `admitted` lets through count, so a row that an earlier row
// or the settings overrule is not reported.
std::vector<WideSiteRow> FindWideSiteRows(const GridTable& table, bool strictRules, const AddressAdmitted& admitted);

// "Name (rule): example", the same in every language.
std::string WideSiteRowLine(const WideSiteRow& row);

}  // namespace orbeta
