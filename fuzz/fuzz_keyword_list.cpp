// The keyword list: any keyword file, beside a small site list, loads in time and memory that
// follow its size, or fails with the grid file's error; the lookups over it stay sound.
#include "app/shared_state.h"
#include "fuzz_support.h"
#include "lists/grid_file.h"
#include "lists/keyword_list.h"
#include "lists/list_loading.h"
#include "lists/site_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orbeta::fuzz;
  const Input input = SplitInput(data, size);
  orbeta::ResetSharedState();
  WriteScratchFile(ScratchFile("fuzz.edn"), "9,2\r\n1,1,Library\r\n4,1,library.example\r\n7,1,abc\r\n");
  WriteScratchFile(ScratchFile("fuzz.key"), input.file);
  try {
    orbeta::ReadListFiles(ScratchFile("fuzz.edn"));
  } catch (const orbeta::EGridFileError&) {
    return 0;
  }
  for (const std::string_view field : input.fields) {
    orbeta::CodesToWords(field);
    orbeta::CodeOfWord(field);
    orbeta::FindKeywordCode(field);
  }
  orbeta::SelectedKeywords();
  orbeta::RefreshTypeTexts();
  return 0;
}
