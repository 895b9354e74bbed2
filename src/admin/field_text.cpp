/*
 * Turns a typed UTF-8 field text into the Windows-1252 bytes the settings file keeps. A text that
 * survives the code page both ways is stored as it is; any other text is refused unless it is an
 * address. An address has its host converted by GLib to the ASCII form for international names,
 * and its other characters outside the code page percent-encoded byte by byte.
 */
#include "admin/field_text.h"

#include <glib.h>

#include "platform/codepage.h"

namespace orbeta {
namespace {

// A text fits when converting it to Windows-1252 and back gives the same UTF-8, so no character
// was replaced on the way.
bool FitsCp1252(std::string_view utf8) { return IsValidUtf8(utf8) && Cp1252ToUtf8(Utf8ToCp1252(utf8)) == utf8; }

// Every character that Windows-1252 lacks, as its UTF-8 bytes percent-encoded.
std::string EncodeUnfitting(std::string_view utf8) {
  std::string out;
  for (const char* p = utf8.data(); p < utf8.data() + utf8.size(); p = g_utf8_next_char(p)) {
    const std::string_view character(p, static_cast<std::size_t>(g_utf8_next_char(p) - p));
    if (FitsCp1252(character)) {
      out += character;
      continue;
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    // Each UTF-8 byte becomes "%" and two upper-case hex digits: "ā" (C4 81) gives "%C4%81".
    for (const unsigned char byte : character) out += {'%', kHex[byte >> 4], kHex[byte & 15]};
  }
  return out;
}

// The host of an address: after "scheme://" and any "user@", up to the port or the path.
std::pair<std::size_t, std::size_t> HostSpan(std::string_view address) {
  std::size_t start = address.find("://");
  start = start == std::string_view::npos ? 0 : start + 3;
  std::size_t end = address.find_first_of("/?#\\", start);
  if (end == std::string_view::npos) end = address.size();
  if (const std::size_t at = address.substr(start, end - start).rfind('@'); at != std::string_view::npos)
    start += at + 1;
  if (const std::size_t colon = address.substr(start, end - start).find(':'); colon != std::string_view::npos)
    end = start + colon;
  return {start, end};
}

std::optional<std::string> AddressForFile(std::string_view typed) {
  const auto [start, end] = HostSpan(typed);
  const std::string host(typed.substr(start, end - start));
  std::string asciiHost = host;
  if (!FitsCp1252(host)) {
    g_autofree char* ascii = g_hostname_to_ascii(host.c_str());
    if (!ascii) return std::nullopt;
    asciiHost = ascii;
  }
  const std::string address = EncodeUnfitting(typed.substr(0, start)) + asciiHost + EncodeUnfitting(typed.substr(end));
  return Utf8ToCp1252(address);
}

}  // namespace

std::optional<std::string> FieldTextForFile(std::string_view typed, bool address) {
  if (!IsValidUtf8(typed)) return std::nullopt;
  if (FitsCp1252(typed)) return Utf8ToCp1252(typed);
  if (!address) return std::nullopt;
  return AddressForFile(typed);
}

}  // namespace orbeta
