// The object stream: any bytes read as an object or fail with a stream error; an object read
// writes out and reads back to the same bytes.
#include "fuzz_support.h"
#include "language/dictionary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orbeta::fuzz;
  orbeta::RegisterLanguageClasses();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::unique_ptr<orbeta::TStreamable> object;
  try {
    object = orbeta::ReadObject(bytes);
  } catch (const orbeta::EStreamError&) {
    return 0;
  }
  std::string written;
  orbeta::WriteObject(*object, written);
  std::string again;
  orbeta::WriteObject(*orbeta::ReadObject(written), again);
  Check(again == written, "a written object reads back otherwise");
  return 0;
}
