/*
 * Turns a dialog's filter string into entries and completes a chosen file name with a default
 * extension.
 */
#include "platform/file_names.h"

#include <sstream>

namespace orbeta {
namespace {

// getline keeps empty parts between separators but drops one after the last: "a||b" gives a, an
// empty part and b, while "a|" gives only a.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  return parts;
}

}  // namespace

std::string WithDefaultExtension(const std::string& path, const std::string& extension) {
  const std::size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty() || extension.empty()) return path;
  // The search starts at the name's second character, so a leading dot is no extension.
  if (name.find('.', 1) != std::string::npos) return path;
  return path + "." + extension;
}

std::vector<FileFilterEntry> ParseFileFilter(const std::string& filter) {
  const std::vector<std::string> parts = Split(filter, '|');
  std::vector<FileFilterEntry> entries;
  // Parts are taken in pairs; a last part without a partner is dropped.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    FileFilterEntry entry{parts[i], {}};
    for (std::string pattern : Split(parts[i + 1], ';'))
      if (!pattern.empty()) entry.patterns.push_back(pattern == "*.*" ? "*" : pattern);
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace orbeta
