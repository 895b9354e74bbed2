#include "admin/field_text.h"

#include <gtest/gtest.h>

namespace orbeta {
namespace {

TEST(FieldTextForFile, KeepsWhatTheCodePageHoldsAndRefusesTheRest) {
  struct Case {
    const char* typed;
    bool address;
    std::optional<std::string> stored;
  };
  const Case cases[] = {
      {"Biblioth\xC3\xA8que \xE2\x82\xAC", false, "Biblioth\xE8que \x80"},  // è and € are Windows-1252
      {"\xD0\x9D\xD0\xB0\xD0\xB7\xD0\xB0\xD0\xB4", false, std::nullopt},    // Назад
      {"bad \xFF utf-8", false, std::nullopt},
      {"http://caf\xC3\xA9.example/men\xC3\xBC", true, "http://caf\xE9.example/men\xFC"},  // kept as it stands
      // пример.рф: the host in punycode.
      {"http://\xD0\xBF\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x80.\xD1\x80\xD1\x84/", true,
       "http://xn--e1afmkfd.xn--p1ai/"},
      // A user, a port and a path with a character beyond the code page.
      {"https://me@\xD1\x80\xD1\x84.example:8080/\xD0\xB4?q=\xC3\xA9", true,
       "https://me@xn--p1ai.example:8080/%D0%B4?q=\xE9"},
      {"\xD1\x80\xD1\x84.example/page", true, "xn--p1ai.example/page"},
      {"http://\xD1\x80\xD1\x84.example/", false, std::nullopt},  // not an address field
  };
  for (const Case& c : cases) EXPECT_EQ(FieldTextForFile(c.typed, c.address), c.stored) << c.typed;
}

}  // namespace
}  // namespace orbeta
