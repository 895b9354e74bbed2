// Plain text tests on the addresses the browser is about to open. None keeps state or fails.
// Addresses are Windows-1252 text; positions and rules are those of the site list.
#pragma once

#include <string>
#include <string_view>

namespace orbeta {

// Letters A to Z only become a to z.
std::string LowerAscii(std::string_view text);
// Leading and trailing characters of code 32 or less removed.
std::string_view TrimControls(std::string_view text);

// A site-list rule code (0 none, "*" 1, "?" 2, "<" 3, "$" 4, "!" 5, "&" 6) and a host.
// For an address with "//" after its scheme (file URLs aside) the host is the one the
// browser contacts: user information up to the last "@" is dropped.
struct UrlHost {
  int rule = 0;
  std::string host;
};
UrlHost GetUrlHost(std::string_view url);

// Trimmed, lower-cased, one leading rule character removed.
std::string StripRuleChar(std::string_view text);

// The scheme of an address, lower-cased: the text before its first ":", without the blanks
// and control characters that the engine ignores around an address and the tabs and line
// breaks it ignores inside one. Empty when there is no ":". An address is a script, mail or
// ftp address by its scheme only, never by such a text in its path, query or fragment.
std::string UrlScheme(std::string_view url);
bool HasScheme(std::string_view url, std::string_view scheme);

bool IsLocalNonPageFile(std::string_view url);
// Window scripts are "javascript:" addresses that call close(), moveTo() or print().
bool IsCloseScript(std::string_view url);
bool IsMoveToScript(std::string_view url);
bool IsPrintScript(std::string_view url);
bool IsJavaScriptUrl(std::string_view url);
// Against the settings' forbidden and available extension lists, on the percent-decoded,
// case-folded address: "SETUP.EXE" and "setup.%65xe" name the same file as "setup.exe".
bool HasForbiddenExt(std::string_view url);
bool HasAvailableExt(std::string_view url);
bool UrlNamesFile(std::string_view url);
// A local file that is no page, a file the settings forbid, or (when only available extensions
// may be opened) a named file whose extension is not among them.
bool HasRefusedFileType(std::string_view url);

}  // namespace orbeta
