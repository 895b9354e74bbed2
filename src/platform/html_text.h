// Text placed into an HTML page: the characters that would end an element or an attribute
// become their references.
#pragma once

#include <string>
#include <string_view>

namespace orbeta {

enum class HtmlLineBreaks { Keep, AsBr };

// Appends `text` with &, <, >, " and ' as references; with AsBr each CR LF, CR or LF becomes
// "<br>".
void AppendHtmlEscaped(std::string& out, std::string_view text, HtmlLineBreaks breaks = HtmlLineBreaks::Keep);
std::string HtmlEscape(std::string_view text);

}  // namespace orbeta
