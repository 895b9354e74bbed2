// The two lists of file extensions a visitor may or may not open, as the extension dialog
// edits them: a copy that the settings dialog's OK writes and the settings load then applies.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orbeta {

struct ExtensionLists {
  std::vector<std::string> available;
  std::vector<std::string> forbidden;
  bool allowOnlyAvailable = false;
  bool operator==(const ExtensionLists&) const = default;
};

// The lists the kiosk uses now.
ExtensionLists CurrentExtensionLists();

// What the add dialog makes of a typed extension: blanks at both ends trimmed and "." put in
// front. An empty text and a text holding ";" (the stored list's separator) are refused with
// the dictionary text to show.
struct ExtensionEntry {
  std::string text;
  int refusal = 0;  // dictionary text; 0: accepted
};
ExtensionEntry NormalizeExtension(const std::string& typed);

// The two lists side by side, with a selected entry in each.
class ExtensionEditor {
 public:
  enum Side { Available = 0, Forbidden = 1 };

  explicit ExtensionEditor(ExtensionLists lists) : lists_(std::move(lists)) {}
  const ExtensionLists& Lists() const { return lists_; }
  const std::vector<std::string>& List(Side side) const {
    return side == Available ? lists_.available : lists_.forbidden;
  }
  void SetAllowOnlyAvailable(bool allow) { lists_.allowOnlyAvailable = allow; }

  // The selected entry moves to the end of the other list; nothing without a selection.
  void Move(Side from, std::optional<std::size_t> selected);
  // Every entry, first to last, to the end of the other list.
  void MoveAll(Side from);
  void Add(Side to, const std::string& extension);
  void Delete(Side side, std::optional<std::size_t> selected);

 private:
  std::vector<std::string>& Mutable(Side side) { return side == Available ? lists_.available : lists_.forbidden; }
  ExtensionLists lists_;
};

}  // namespace orbeta
