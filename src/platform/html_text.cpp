/*
 * Escapes text for HTML by replacing each special character with its reference, and, when asked,
 * each line break with "<br>".
 */
#include "platform/html_text.h"

namespace orbeta {
namespace {

const char* Reference(char c) {
  switch (c) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '"':
      return "&quot;";
    case '\'':
      return "&#39;";
    default:
      return nullptr;
  }
}

}  // namespace

void AppendHtmlEscaped(std::string& out, std::string_view text, HtmlLineBreaks breaks) {
  out.reserve(out.size() + text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (breaks == HtmlLineBreaks::AsBr && (c == '\r' || c == '\n')) {
      // A CR followed by LF is consumed as one break, so CR LF gives one "<br>", not two.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += "<br>";
    } else if (const char* reference = Reference(c)) {
      out += reference;
    } else {
      out += c;
    }
  }
}

std::string HtmlEscape(std::string_view text) {
  std::string out;
  AppendHtmlEscaped(out, text);
  return out;
}

}  // namespace orbeta
