// The kiosk's own pages, shown in place of the engine's: a page that cannot be reached for the
// moment, a page refused for its certificate, and the kiosk out of order after its pages kept
// crashing. Texts come from the active
// language of the dictionary; addresses are Windows-1252 as the kiosk keeps them; the pages
// are UTF-8 HTML without scripts.
#pragma once

#include <string>
#include <vector>

namespace orbeta {

// "This page cannot be reached right now", the address, and a Home link unless `homeAddress`
// is empty.
std::string UnreachablePageHtml(const std::string& address, const std::string& homeAddress);

// "This page is not shown", the address, why: the dictionary texts `reasons`, one a line, and
// a Home link unless `homeAddress` is empty. Nothing on it leads on to the refused page.
std::string CertificateRefusedPageHtml(const std::string& address, const std::vector<int>& reasons,
                                       const std::string& homeAddress);

std::string OutOfOrderPageHtml();

}  // namespace orbeta
