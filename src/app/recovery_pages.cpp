/*
 * Builds the kiosk's recovery pages on one HTML template. Dictionary texts and addresses are
 * converted from Windows-1252 to UTF-8 and then HTML-escaped before they are inserted. The only
 * styling is an inline style block, and the Home link is left out when no home address is given.
 */
#include "app/recovery_pages.h"

#include "language/dictionary.h"
#include "language/text_ids.h"
#include "platform/codepage.h"
#include "platform/html_text.h"

namespace orbeta {
namespace {

// Converting first and escaping second means the escaping works on the UTF-8 that the page
// declares.
std::string Translated(int id) { return HtmlEscape(Cp1252ToUtf8(Dictionary().GetText(id))); }

std::string Page(const std::string& title, const std::string& body) {
  // The title fills both the tab title and the heading; callers pass it already escaped through
  // Translated.
  return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title +
         "</title><style>"
         "body{font-family:sans-serif;background:#f4f4f4;color:#333;text-align:center;margin:12% 8%}"
         "h1{font-size:1.6em;font-weight:normal}p,li{font-size:1.1em}.address{color:#666;word-break:break-all}"
         "ul{display:table;margin:0 auto;text-align:left}"
         "a{display:inline-block;margin-top:1.5em;padding:.6em 2em;background:#2a6ebb;color:#fff;"
         "text-decoration:none;border-radius:4px}"
         "</style></head><body><h1>" +
         title + "</h1>" + body + "</body></html>";
}

std::string AddressLine(const std::string& address) {
  return "<p class=\"address\">" + HtmlEscape(Cp1252ToUtf8(address)) + "</p>";
}

std::string HomeLink(const std::string& homeAddress) {
  // With no home address the page has no link at all, so the visitor is not offered an empty
  // target.
  if (homeAddress.empty()) return {};
  // Escaping the href keeps a quote in the address from ending the attribute.
  return "<a id=\"home\" href=\"" + HtmlEscape(Cp1252ToUtf8(homeAddress)) + "\">" + Translated(text::kHome) + "</a>";
}

}  // namespace

std::string UnreachablePageHtml(const std::string& address, const std::string& homeAddress) {
  const std::string body = AddressLine(address) + "<p>" + Translated(text::kPageComesBackByItself) + "</p>";
  return Page(Translated(text::kPageCannotBeReached), body + HomeLink(homeAddress));
}

std::string CertificateRefusedPageHtml(const std::string& address, const std::vector<int>& reasons,
                                       const std::string& homeAddress) {
  std::string body =
      AddressLine(address) + "<p>" + Translated(text::kCertificateNotTrusted) + "</p><ul id=\"reasons\">";
  // Each reason is a dictionary text number; an empty vector leaves an empty list.
  for (int reason : reasons) body += "<li>" + Translated(reason) + "</li>";
  body += "</ul>";
  return Page(Translated(text::kPageNotShown), body + HomeLink(homeAddress));
}

// This page has no address and no Home link.
std::string OutOfOrderPageHtml() {
  return Page(Translated(text::kOutOfOrder), "<p>" + Translated(text::kOutOfOrderRetries) + "</p>");
}

}  // namespace orbeta
