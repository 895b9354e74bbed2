// The dictionary file: any file loads or fails with an error the loader reports; a loaded
// dictionary answers every lookup and saves to a file that loads back the same.
#include <stdexcept>

#include "fuzz_support.h"
#include "language/dictionary.h"
#include "platform/atomic_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orbeta::fuzz;
  const std::string path = ScratchFile("fuzz.stm");
  WriteScratchFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
  orbeta::TDictionary dictionary;
  try {
    dictionary.LoadFromFile(path);
  } catch (const orbeta::EStreamError&) {
    return 0;
  } catch (const orbeta::EInvalidDictionary&) {
    return 0;
  }
  for (int language = 0; language <= dictionary.LanguageCount() + 1; ++language) {
    dictionary.SelectLanguage(static_cast<orbeta::TLanguage>(language));
    for (int i = 1; i <= dictionary.EntryCount(); ++i) dictionary.GetText(dictionary.EntryAt(i).Number());
    dictionary.GetText(-1);
    dictionary.FindText("a", false);
  }
  dictionary.SaveToFile();
  const std::string saved = *orbeta::ReadWholeFile(path);
  orbeta::TDictionary again;
  again.LoadFromFile(path);
  again.SaveToFile();
  Check(*orbeta::ReadWholeFile(path) == saved, "a saved dictionary loads back otherwise");
  return 0;
}
