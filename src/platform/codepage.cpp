/*
 * Converts text between Windows-1252 bytes and UTF-8 one character at a time, through a code
 * point. CodePointOf and ByteOf handle the byte side, and AppendUtf8 and DecodeUtf8 handle the
 * UTF-8 side. IsValidUtf8 and AsUtf8 use the same decoder to tell the two encodings apart.
 */
#include "platform/codepage.h"

#include <array>
#include <cstdint>
#include <optional>

namespace orbeta {
namespace {

// Code points of the bytes 0x80 to 0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char32_t, 32> kHighControls = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Only the 32 bytes 0x80 to 0x9F need the table; every other byte's value is its own code point.
char32_t CodePointOf(unsigned char byte) { return byte >= 0x80 && byte <= 0x9F ? kHighControls[byte - 0x80] : byte; }

std::optional<unsigned char> ByteOf(char32_t code) {
  // Codes below 0x80 and from 0xA0 to 0xFF are their own byte; any other code is searched in the
  // table, and one found nowhere has no byte.
  if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<unsigned char>(code);
  for (std::size_t i = 0; i < kHighControls.size(); ++i)
    if (kHighControls[i] == code) return static_cast<unsigned char>(0x80 + i);
  return std::nullopt;
}

// Three bytes at most are enough here, since the only caller passes code points from CodePointOf,
// all below 0x10000.
void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Decodes one code point at pos and advances pos; nullopt for a malformed sequence, after
// which pos has skipped one byte.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos++]);
  if (lead < 0x80) return lead;
  // Leads 0xF0 to 0xF4 start four bytes, 0xE0 and up three, and 0xC2 and up two. Leads 0x80 to
  // 0xC1, which are continuation bytes or overlong leads, give -1, and leads past 0xF4 are refused
  // on the next line.
  int extra = lead >= 0xF0 && lead <= 0xF4 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
  if (lead > 0xF4 || extra < 0 || pos + extra > text.size()) return std::nullopt;
  // The lead keeps only its payload bits: for C3 A9, 0xC3 & 0x1F = 0x03, then (0x03 << 6) | 0x29 =
  // 0xE9.
  char32_t code = lead & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    code = (code << 6) | (next & 0x3F);
  }
  // Overlong forms, values past U+10FFFF and surrogates are refused; pos moves past the
  // continuation bytes only on success.
  static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
  if (code < kMinimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
  pos += extra;
  return code;
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) AppendUtf8(out, CodePointOf(static_cast<unsigned char>(c)));
  return out;
}

std::string Utf8ToCp1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const auto code = DecodeUtf8(text, pos);
    const auto byte = code ? ByteOf(*code) : std::nullopt;
    out += byte ? static_cast<char>(*byte) : '?';
  }
  return out;
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();)
    if (!DecodeUtf8(text, pos)) return false;
  return true;
}

char UpperCp1252(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if ((byte >= 'a' && byte <= 'z') || (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7))
    return static_cast<char>(byte - 0x20);
  switch (byte) {
    case 0x9A:
      return static_cast<char>(0x8A);  // š
    case 0x9C:
      return static_cast<char>(0x8C);  // œ
    case 0x9E:
      return static_cast<char>(0x8E);  // ž
    case 0xFF:
      return static_cast<char>(0x9F);  // ÿ
    default:
      return c;
  }
}

std::string UpperCp1252(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = UpperCp1252(c);
  return upper;
}

// ASCII is valid UTF-8 and passes unchanged; Windows-1252 text whose bytes happen to form valid
// UTF-8 is also kept as it is.
std::string AsUtf8(std::string_view text) { return IsValidUtf8(text) ? std::string(text) : Cp1252ToUtf8(text); }

}  // namespace orbeta
