/*
 * Stores grid column widths per user as one DWORD registry value per column under a current-user
 * key, each value named after its column index. Reading clamps every stored width, and a column
 * without a value reads as nullopt.
 */
#include "lists/column_widths.h"

#include <algorithm>
#include <cstdint>

#include "platform/registry.h"

namespace orbeta {
namespace {

constexpr std::uint32_t kMaxWidth = 4000;

std::string ValueName(std::size_t column) { return "col" + std::to_string(column); }

}  // namespace

std::vector<std::optional<int>> ReadColumnWidths(const std::string& key, int count) {
  std::vector<std::optional<int>> widths(static_cast<std::size_t>(std::max(count, 0)));
  reg::Key opened;
  // A key that cannot be opened is not an error: every one of the `count` columns reads as
  // nullopt.
  if (reg::Key::Open(reg::Root::CurrentUser, key, false, opened) != reg::kSuccess) return widths;
  for (std::size_t column = 0; column < widths.size(); ++column) {
    std::uint32_t width = 0;
    if (opened.ReadDword(ValueName(column), width) == reg::kSuccess)
      widths[column] = static_cast<int>(std::min(width, kMaxWidth));
  }
  return widths;
}

void WriteColumnWidths(const std::string& key, const std::vector<int>& widths) {
  reg::Key opened;
  if (reg::Key::Open(reg::Root::CurrentUser, key, true, opened) != reg::kSuccess) return;
  for (std::size_t column = 0; column < widths.size(); ++column)
    opened.WriteDword(ValueName(column), static_cast<std::uint32_t>(std::max(widths[column], 0)));
}

}  // namespace orbeta
