// Rules on file names that the file dialogs apply to what the user chose.
#pragma once

#include <string>
#include <vector>

namespace orbeta {

// `path` with "." + `extension` added when its file name (the part after the last "/") has no
// extension: no dot after its first character. A path that ends in "/" and an empty extension
// leave the path as it is. "copy" gives "copy.edn", "a.b/c" gives "a.b/c.edn", ".hidden" gives
// ".hidden.edn", "x.txt" stays.
std::string WithDefaultExtension(const std::string& path, const std::string& extension);

// One entry of a file dialog's filter: its name and its name patterns.
struct FileFilterEntry {
  std::string name;
  std::vector<std::string> patterns;
};

// A filter string of name|patterns pairs ("Site lists (*.edn)|*.edn|All files|*"), the patterns
// of a pair split at ";". "*.*" matches every name, as it does on the system the filter strings
// come from. A name without patterns ends the list.
std::vector<FileFilterEntry> ParseFileFilter(const std::string& filter);

}  // namespace orbeta
