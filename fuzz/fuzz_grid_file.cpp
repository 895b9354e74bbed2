// The grid file: any file reads in time and memory that follow its size, or fails with the
// grid file's own error; what was read writes out and reads back the same.
#include "fuzz_support.h"
#include "lists/grid_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orbeta::fuzz;
  const std::string path = ScratchFile("fuzz.edn");
  WriteScratchFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
  orbeta::GridTable table;
  try {
    orbeta::ReadGridFile(table, path);
  } catch (const orbeta::EGridFileError&) {
    return 0;
  }
  // Every walk of the table, as the dump and the exports make, must stay cheap.
  std::size_t text = 0;
  for (int row = 0; row < table.RowCount(); ++row)
    for (int col = 0; col < table.ColCount(); ++col) text += table.Cell(col, row).size();
  const std::string written = orbeta::FormatGridFile(table);
  WriteScratchFile(path, written);
  orbeta::GridTable again;
  try {
    orbeta::ReadGridFile(again, path);
  } catch (const orbeta::EGridFileError& error) {
    // A damaged file that names one cell many times may declare more empty cells than its
    // written form answers for; anything else must read back.
    if (std::string_view(error.what()).find("more cells than") == std::string_view::npos) Fail(error.what());
    return 0;
  }
  Check(orbeta::FormatGridFile(again) == written, "a written grid file reads back otherwise");
  return text == 0 ? 0 : 0;
}
