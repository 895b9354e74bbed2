#include "fuzz_support.h"

#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace orbeta::fuzz {
namespace {

bool InMemory(const std::string& dir) {
  struct statfs info {};
  return ::statfs(dir.c_str(), &info) == 0 && info.f_type == TMPFS_MAGIC && ::access(dir.c_str(), W_OK | X_OK) == 0;
}

// The parsers' writers flush each file to disk, which costs milliseconds an input on a disk and
// nothing on a memory file system: the scratch folder goes into $TMPDIR when that is in
// memory, else into /dev/shm when the system has it, else into $TMPDIR or /tmp.
std::string ScratchParent() {
  const char* tmp = std::getenv("TMPDIR");
  const std::string fallback = tmp && *tmp ? tmp : "/tmp";
  for (const std::string& dir : {fallback, std::string("/dev/shm")})
    if (InMemory(dir)) return dir;
  return fallback;
}

}  // namespace

const std::string& ScratchDir() {
  // Never destroyed, so that the clean-up at exit can still name it.
  static const std::string& dir = *[] {
    auto* path = new std::string(ScratchParent() + "/orbeta-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(*path);
    ::setenv("WINDIR", path->c_str(), 1);
    ::setenv("ORBETA_REGISTRY", (*path + "/registry").c_str(), 1);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(ScratchDir(), ignored);
    });
    return path;
  }();
  return dir;
}

std::string ScratchFile(std::string_view name) { return ScratchDir() + "/" + std::string(name); }

void WriteScratchFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) Fail("cannot write " + path);
}

Input SplitInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::string_view kMark("\0\xffOPS", 5);
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  const std::size_t mark = all.find(kMark);
  Input input{all.substr(0, mark), {}};
  if (mark == std::string_view::npos) return input;
  std::string_view rest = all.substr(mark + kMark.size());
  while (true) {
    const std::size_t end = rest.find('\0');
    input.fields.push_back(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return input;
}

void Fail(std::string_view what) {
  std::fprintf(stderr, "invariant broken: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

}  // namespace orbeta::fuzz
