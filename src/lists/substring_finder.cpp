/*
 * Finds the least key among many byte patterns occurring in a text, with an Aho-Corasick
 * automaton. Build lays the trie out breadth first from the sorted patterns. LinkFallbacks then
 * gives each node its fallback and folds the fallback's least key into its own. LeastKeyIn walks
 * the text once: on a miss it follows fallbacks, and at each state it keeps the smallest least key
 * seen. Build must run before LinkFallbacks, because fallbacks need every node's children in
 * place. The root's children are found through a 256-entry table, every other node's by binary
 * search over its sorted children.
 */
#include "lists/substring_finder.h"

#include <algorithm>

namespace orbeta {

// A root alone: LeastKeyIn then gives kNone for any text.
SubstringFinder::SubstringFinder() : nodes_(1) {}

SubstringFinder::SubstringFinder(const std::vector<std::pair<std::string_view, int>>& patterns) {
  Build(patterns);
  LinkFallbacks();
}

// The trie is laid out breadth first: the patterns are sorted, and each node stands for the
// run of sorted patterns that share its path, so its children are the runs that share one more
// byte, appended together.
void SubstringFinder::Build(const std::vector<std::pair<std::string_view, int>>& patterns) {
  std::vector<int> order;
  order.reserve(patterns.size());
  for (int i = 0; i < static_cast<int>(patterns.size()); ++i)
    if (!patterns[static_cast<std::size_t>(i)].first.empty()) order.push_back(i);
  const auto text = [&](int i) { return patterns[static_cast<std::size_t>(i)].first; };
  // string_view comparison orders chars as unsigned bytes, so each node's children come out sorted
  // by unsigned label, as the lower_bound in Child expects. Example: "ab", "ac", "b" give root
  // children a and b, and a's children b and c.
  std::sort(order.begin(), order.end(), [&](int a, int b) { return text(a) < text(b); });

  struct Run {
    std::size_t first, last;  // within `order`
    std::size_t depth;
  };
  // runs[i] describes nodes_[i]; the two vectors grow together, one run per appended node.
  std::vector<Run> runs{{0, order.size(), 0}};
  nodes_.assign(1, Node{});
  // nodes_ grows inside this loop, so the nodes are visited breadth first in the order they were
  // made.
  for (std::size_t node = 0; node < nodes_.size(); ++node) {
    auto [first, last, depth] = runs[node];
    // Patterns that end here sort before the longer ones of the run.
    for (; first < last && text(order[first]).size() == depth; ++first)
      nodes_[node].least = std::min(nodes_[node].least, patterns[static_cast<std::size_t>(order[first])].second);
    // A node's children are appended together, so they are consecutive from firstChild.
    nodes_[node].firstChild = static_cast<int>(nodes_.size());
    while (first < last) {
      const char byte = text(order[first])[depth];
      std::size_t end = first + 1;
      while (end < last && text(order[end])[depth] == byte) ++end;
      Node child;
      child.label = static_cast<unsigned char>(byte);
      nodes_.push_back(child);
      runs.push_back({first, end, depth + 1});
      ++nodes_[node].childCount;
      first = end;
    }
  }
  rootChild_.fill(0);
  // Root children are nodes 1 to childCount. Node 0 is never a child, so a 0 in rootChild_ means
  // none.
  for (int i = 0; i < nodes_[0].childCount; ++i) rootChild_[nodes_[static_cast<std::size_t>(1 + i)].label] = 1 + i;
}

int SubstringFinder::Child(int node, unsigned char byte) const {
  if (node == 0) {
    const int child = rootChild_[byte];
    return child == 0 ? -1 : child;
  }
  const Node& parent = nodes_[static_cast<std::size_t>(node)];
  const auto begin = nodes_.begin() + parent.firstChild;
  const auto end = begin + parent.childCount;
  const auto found =
      std::lower_bound(begin, end, byte, [](const Node& child, unsigned char wanted) { return child.label < wanted; });
  return found != end && found->label == byte ? static_cast<int>(found - nodes_.begin()) : -1;
}

// Breadth first, so that a node's fallback, which is shallower, is complete before the node.
void SubstringFinder::LinkFallbacks() {
  for (std::size_t node = 0; node < nodes_.size(); ++node) {
    const Node parent = nodes_[node];
    for (int child = parent.firstChild; child < parent.firstChild + parent.childCount; ++child) {
      Node& current = nodes_[static_cast<std::size_t>(child)];
      int fallback = 0;
      // Children of the root fall back to the root.
      if (node != 0) {
        int state = parent.fallback;
        int next = Child(state, current.label);
        // Walks the parent's fallback chain until a state has a child with this label, or the root
        // is reached.
        while (next < 0 && state != 0) {
          state = nodes_[static_cast<std::size_t>(state)].fallback;
          next = Child(state, current.label);
        }
        fallback = std::max(next, 0);
      }
      current.fallback = fallback;
      // A pattern that is a suffix of this node's path also occurs whenever this node is reached.
      // With "she" → 2 and "he" → 1, node "she" falls back to "he", and its least becomes 1.
      current.least = std::min(current.least, nodes_[static_cast<std::size_t>(fallback)].least);
    }
  }
}

int SubstringFinder::LeastKeyIn(std::string_view text) const {
  // No patterns at all: nothing can occur.
  if (nodes_.size() == 1) return kNone;
  int least = kNone;
  int state = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    int next = Child(state, byte);
    while (next < 0 && state != 0) {
      state = nodes_[static_cast<std::size_t>(state)].fallback;
      next = Child(state, byte);
    }
    state = std::max(next, 0);
    // Reading "ushers" with those patterns reaches "she" at the fourth byte and gives 1.
    least = std::min(least, nodes_[static_cast<std::size_t>(state)].least);
  }
  return least;
}

}  // namespace orbeta
