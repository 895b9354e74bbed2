// What the fuzz targets share: a private scratch folder, files written into it, and the split
// of an input into the file a parser reads and the operations applied after.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace orbeta::fuzz {

// A folder of this process on a memory file system where there is one (else under $TMPDIR),
// made on first use; WINDIR and ORBETA_REGISTRY point into it so that nothing a target does
// reaches the real settings or registry.
const std::string& ScratchDir();
std::string ScratchFile(std::string_view name);
void WriteScratchFile(const std::string& path, std::string_view bytes);

// Inputs are "FILE" or "FILE\0\xffOPS" followed by operations: fields separated by NUL.
struct Input {
  std::string_view file;
  std::vector<std::string_view> fields;
};
Input SplitInput(const std::uint8_t* data, std::size_t size);

// A broken invariant: prints what and aborts, which libFuzzer reports with the input.
[[noreturn]] void Fail(std::string_view what);
inline void Check(bool holds, std::string_view what) {
  if (!holds) Fail(what);
}

}  // namespace orbeta::fuzz
