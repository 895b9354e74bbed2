// The site list: any site file loads in time and memory that follow its size, or fails with
// the grid file's error; sorting it for the filter and looking addresses up stay sound.
#include "app/shared_state.h"
#include "fuzz_support.h"
#include "lists/grid_file.h"
#include "lists/list_loading.h"
#include "lists/site_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orbeta::fuzz;
  const Input input = SplitInput(data, size);
  orbeta::ResetSharedState();
  WriteScratchFile(ScratchFile("fuzz.edn"), input.file);
  WriteScratchFile(ScratchFile("fuzz.key"), "8,2\r\n0,1,Maps\r\n1,1,abc\r\n");
  try {
    orbeta::ReadListFiles(ScratchFile("fuzz.edn"));
  } catch (const orbeta::EGridFileError&) {
    return 0;
  }
  orbeta::SortSiteListForFilter();
  orbeta::ListCategorySites(std::nullopt);
  for (const std::string_view field : input.fields) {
    orbeta::CheckSiteUrl(field);
    orbeta::FindDomainRow(field);
    orbeta::ListCategorySites(field);
  }
  return 0;
}
