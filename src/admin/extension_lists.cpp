/*
 * Builds the editable copy of the extension lists from the settings, normalises a typed extension
 * and carries out the editor's list edits. Each edit takes an optional selection and does nothing
 * when it is missing or past the list's end, so the dialog may pass whatever its views report.
 */
#include "admin/extension_lists.h"

#include "admin/settings_texts.h"
#include "app/settings.h"

namespace orbeta {

ExtensionLists CurrentExtensionLists() {
  return {Settings.AvailableExt, Settings.ForbiddenExt, Settings.AllowOnlyAvailable};
}

ExtensionEntry NormalizeExtension(const std::string& typed) {
  const std::size_t first = typed.find_first_not_of(" \t");
  if (first == std::string::npos) return {"", text::kEnterExtension};
  // Only spaces and tabs are trimmed: "  pdf\t" has first 2 and last 4, so "pdf", then ".pdf"; a
  // lone "." stays ".".
  std::string text = typed.substr(first, typed.find_last_not_of(" \t") - first + 1);
  if (text.find(';') != std::string::npos) return {"", text::kExtensionSeparator};
  if (text.front() != '.') text.insert(0, ".");
  return {text, 0};
}

void ExtensionEditor::Move(Side from, std::optional<std::size_t> selected) {
  auto& source = Mutable(from);
  if (!selected || *selected >= source.size()) return;
  // The entry is copied into the other vector before it is erased here; erasing first would leave
  // the copy reading a removed element.
  Mutable(from == Available ? Forbidden : Available).push_back(source[*selected]);
  source.erase(source.begin() + static_cast<std::ptrdiff_t>(*selected));
}

void ExtensionEditor::MoveAll(Side from) {
  auto& source = Mutable(from);
  auto& target = Mutable(from == Available ? Forbidden : Available);
  target.insert(target.end(), source.begin(), source.end());
  source.clear();
}

void ExtensionEditor::Add(Side to, const std::string& extension) {
  if (!extension.empty()) Mutable(to).push_back(extension);
}

void ExtensionEditor::Delete(Side side, std::optional<std::size_t> selected) {
  auto& list = Mutable(side);
  if (selected && *selected < list.size()) list.erase(list.begin() + static_cast<std::ptrdiff_t>(*selected));
}

}  // namespace orbeta
