// What the settings file keeps of a text typed into a settings field. The file is
// Windows-1252: a text it cannot hold is refused rather than stored with "?" in place of the
// characters it lacks. An address can still be stored: its international host in the ASCII
// (punycode) form the engine uses, and its other characters that the code page lacks
// percent-encoded, as the engine sends them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orbeta {

// The Windows-1252 text to store for the UTF-8 `typed`; nullopt when it cannot be stored.
std::optional<std::string> FieldTextForFile(std::string_view typed, bool address);

}  // namespace orbeta
