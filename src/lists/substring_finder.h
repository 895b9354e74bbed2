// Which of many byte patterns occur in a text, in one pass over the text whatever their number:
// an automaton over all patterns (each state knows the longest pattern prefix that ends the text
// read so far, and its fallback when the next byte does not extend it).
#pragma once

#include <array>
#include <climits>
#include <string_view>
#include <utility>
#include <vector>

namespace orbeta {

class SubstringFinder {
 public:
  static constexpr int kNone = INT_MAX;

  SubstringFinder();
  // Patterns with their keys; bytes compare exactly. An empty pattern occurs nowhere and is
  // left out. The views need to live only during the construction.
  explicit SubstringFinder(const std::vector<std::pair<std::string_view, int>>& patterns);

  // The least key among the patterns that occur in `text`; kNone when none does.
  int LeastKeyIn(std::string_view text) const;

 private:
  struct Node {
    int firstChild = 0;  // children are consecutive nodes, sorted by label
    int childCount = 0;
    int fallback = 0;   // the node of the longest proper suffix that is a pattern prefix
    int least = kNone;  // least key of the patterns ending here or at any fallback
    unsigned char label = 0;
  };

  int Child(int node, unsigned char byte) const;
  void Build(const std::vector<std::pair<std::string_view, int>>& patterns);
  void LinkFallbacks();

  std::vector<Node> nodes_;
  std::array<int, 256> rootChild_{};  // 0: no child of the root for that byte
};

}  // namespace orbeta
