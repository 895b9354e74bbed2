// The settings file and the stored password: any settings file reads, or fails naming a key
// that is not a number, with the stored password of the first field (enciphered as the
// registry keeps it); the cipher gives back every text it enciphers.
#include <stdexcept>

#include "platform/crypt32.h"
#include "app/settings.h"
#include "app/settings_report.h"
#include "app/shared_state.h"
#include "fuzz_support.h"
#include "platform/registry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orbeta;
  const fuzz::Input input = fuzz::SplitInput(data, size);
  const std::string path = fuzz::ScratchFile("Orbeta.ini");
  fuzz::WriteScratchFile(path, input.file);
  ResetSharedState();
  reg::Key key;
  if (reg::Key::Open(reg::Root::CurrentUser, "Orbeta", true, key) != reg::kSuccess) fuzz::Fail("no registry");
  if (input.fields.empty())
    key.Delete("Data");
  else
    key.WriteString("Data", std::string(input.fields[0]));
  try {
    ReadSettings(path);
  } catch (const std::invalid_argument&) {
    return 0;
  }
  DescribeSettings(Settings);
  for (const std::string_view field : input.fields) {
    fuzz::Check(Crypt32::Decrypt(Crypt32::Encrypt(field)) == field, "the cipher loses a text");
    Crypt32::Decrypt(field);
  }
  return 0;
}
