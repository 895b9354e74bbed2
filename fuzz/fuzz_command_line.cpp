// Splitting a Windows command line: any line splits without harm, into arguments no longer
// than the line, and a line of arguments quoted back the Windows way splits into them again.
#include "fuzz_support.h"
#include "platform/command_line.h"

namespace {

// The C runtime's quoting: backslashes doubled before a quote, the argument in quotes.
std::string Quote(std::string_view argument) {
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  return quoted.append(2 * backslashes, '\\') + '"';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orbeta;
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  std::size_t total = 0;
  const std::vector<std::string> arguments = SplitCommandLine(line);
  for (const std::string& argument : arguments) total += argument.size();
  fuzz::Check(total <= line.size(), "arguments longer than their line");
  if (arguments.empty() || line.find('\0') != std::string_view::npos) return 0;
  // The program name keeps its backslashes and cannot hold a quote: quote the others only.
  if (arguments[0].find('"') != std::string::npos || arguments[0].empty()) return 0;
  std::string rebuilt = "\"" + arguments[0] + "\"";
  for (std::size_t i = 1; i < arguments.size(); ++i) rebuilt += " " + Quote(arguments[i]);
  fuzz::Check(SplitCommandLine(rebuilt) == arguments, "quoted arguments split otherwise");
  return 0;
}
