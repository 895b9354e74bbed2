// Whole-file reads and atomic replacement: a crash never leaves a half-written file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orbeta {

// The file's bytes, or nullopt when it cannot be opened.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Who may read the file that ReplaceFileAtomically writes.
enum class FileAccess {
  KeepOrDefault,  // an existing file keeps its permissions; a new one is 0644
  OwnerOnly,      // 0600 whatever the file had: it holds secrets
};

// Writes the bytes to a temporary file beside `path`, flushes it to disk and renames it over
// `path`, with the permissions `access` says. Throws std::system_error naming the file, and
// before writing anything when `path` exists but may not be written (read-only).
void ReplaceFileAtomically(const std::string& path, std::string_view bytes,
                           FileAccess access = FileAccess::KeepOrDefault);

}  // namespace orbeta
