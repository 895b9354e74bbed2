// Grid column widths kept per user in the registry: one DWORD value per column, "col0",
// "col1", ..., under a key of HKEY_CURRENT_USER.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orbeta {

inline constexpr char kSitesGridWidthsKey[] = "Orbeta\\ColSize";
inline constexpr char kSiteEditorWidthsKey[] = "Orbeta\\ColEdit";

// The widths of `count` columns; nullopt for a column without a stored value. A stored width
// above 4000 pixels reads as 4000.
std::vector<std::optional<int>> ReadColumnWidths(const std::string& key, int count);
// Stores the widths (negative ones as 0); a registry that cannot be written is left alone.
void WriteColumnWidths(const std::string& key, const std::vector<int>& widths);

}  // namespace orbeta
