// Integer text: any text scans without harm; a decimal text reads as the number it writes,
// and every number written reads back.
#include <charconv>
#include <climits>
#include <cstring>
#include <stdexcept>

#include "fuzz_support.h"
#include "platform/integer_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orbeta;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const IntegerScan scan = ScanInteger(text);
  const std::optional<std::int32_t> parsed = ParseInteger(text);
  fuzz::Check(!parsed || (scan.hasDigits && scan.complete && scan.fits && *parsed == scan.wrapped),
              "ParseInteger disagrees with its scan");
  try {
    const std::int32_t number = StrToInt(text);
    fuzz::Check(parsed == number, "StrToInt read what ParseInteger did not");
  } catch (const std::invalid_argument&) {
    fuzz::Check(!parsed, "StrToInt refused what ParseInteger read");
  }
  // Plain decimal digits with an optional minus: the exact number when it fits in 32 bits.
  long long exact = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), exact);
  if (!text.empty() && end == text.data() + text.size() && error == std::errc() && exact >= INT32_MIN &&
      exact <= INT32_MAX)
    fuzz::Check(parsed == static_cast<std::int32_t>(exact), "a decimal number reads otherwise");
  if (size >= 4) {
    std::int32_t number = 0;
    std::memcpy(&number, data, 4);
    fuzz::Check(ParseInteger(std::to_string(number)) == number, "a written number reads back otherwise");
  }
  return 0;
}
