/*
 * Checks SubstringFinder against a brute-force scan on random patterns with random keys.
 * LeastKeyIn must return the smallest key of any pattern found in the text, or kNone. A default
 * finder, built with no patterns, finds nothing.
 */
#include "lists/substring_finder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace orbeta {
namespace {

// Each non-empty pattern is searched with find, and the smallest key found is kept. Empty patterns
// never count, and kNone stays when nothing is found.
int LeastKeyByScan(const std::vector<std::pair<std::string, int>>& patterns, const std::string& text) {
  int least = SubstringFinder::kNone;
  for (const auto& [pattern, key] : patterns)
    if (!pattern.empty() && text.find(pattern) != std::string::npos) least = std::min(least, key);
  return least;
}

// Two letters and a high byte make patterns that overlap, nest and share every prefix and
// suffix, which is where a finder's fallbacks go wrong.
TEST(SubstringFinder, FindsTheLeastKeyOfThePatternsInTheText) {
  // The fixed seed makes every run use the same cases, so a failure repeats.
  std::mt19937 random(7);
  const std::string alphabet = "ab\xE9";
  const auto word = [&](int longest) {
    std::string text(std::uniform_int_distribution<int>(0, longest)(random), 'a');
    for (char& c : text) c = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
    return text;
  };
  for (int round = 0; round < 50; ++round) {
    std::vector<std::pair<std::string, int>> patterns;
    for (int i = std::uniform_int_distribution<int>(0, 30)(random); i > 0; --i)
      patterns.emplace_back(word(6), std::uniform_int_distribution<int>(0, 100)(random));
    // The finder keeps views into patterns, which lives until the end of the round.
    std::vector<std::pair<std::string_view, int>> views(patterns.begin(), patterns.end());
    const SubstringFinder finder(views);
    for (int i = 0; i < 200; ++i) {
      const std::string text = word(20);
      ASSERT_EQ(finder.LeastKeyIn(text), LeastKeyByScan(patterns, text)) << "round " << round << ": " << text;
    }
  }
  EXPECT_EQ(SubstringFinder().LeastKeyIn("abc"), SubstringFinder::kNone);
}

}  // namespace
}  // namespace orbeta
