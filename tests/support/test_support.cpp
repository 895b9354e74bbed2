/*
 * Helpers for tests that touch the file system, the environment and the build's own programs.
 * TempDir and ScopedEnv undo their change in the destructor, so a test gets its state back on
 * every exit path, exceptions included. RunProgram starts a program from ORBETA_BIN_DIR with no
 * shell and returns its exit code and the text of both output streams.
 */
#include "support/test_support.h"

#include <gio/gio.h>

#include <glib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>

namespace orbeta::test {

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  // An unset or empty TMPDIR falls back to /tmp; mkdtemp replaces the six X in place and creates
  // the folder, so the pattern string itself becomes the path.
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/orbeta-test-XXXXXX";
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Errors are swallowed: a destructor must not throw, and a folder that is already gone is fine.
  std::filesystem::remove_all(path_, ignored);
}

ScopedEnv::ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
  // The old value is read before any change, so the destructor can bring it back, or unset the
  // name when it had none.
  if (const char* old = std::getenv(name_.c_str())) old_ = old;
  if (value)
    ::setenv(name_.c_str(), value->c_str(), 1);
  else
    ::unsetenv(name_.c_str());
}

ScopedEnv::~ScopedEnv() {
  if (old_)
    ::setenv(name_.c_str(), old_->c_str(), 1);
  else
    ::unsetenv(name_.c_str());
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  // Checked after the write, so a file that would not open and a failed write both throw.
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string Hex(std::string hex) {
  std::erase(hex, ' ');
  std::string bytes;
  // Digits are taken in pairs after blanks are removed: "4f 6b" gives the two bytes 0x4F 0x6B, and
  // a lone last digit is dropped.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

CommandResult RunProgram(const std::string& name, const std::vector<std::string>& args) {
  std::vector<std::string> argv{std::string(ORBETA_BIN_DIR) + "/" + name};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> pointers;
  for (auto& arg : argv) pointers.push_back(arg.data());
  pointers.push_back(nullptr);
  gchar* out = nullptr;
  gchar* err = nullptr;
  gint status = 0;
  GError* error = nullptr;
  // No search path is asked for, so argv[0] must be the full path built above.
  if (!g_spawn_sync(nullptr, pointers.data(), nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, &out, &err, &status,
                    &error)) {
    std::string message = error->message;
    g_error_free(error);
    throw std::runtime_error("cannot run " + argv[0] + ": " + message);
  }
  // A program ended by a signal reports -1.
  CommandResult result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, out, err};
  g_free(out);
  g_free(err);
  return result;
}

CommandResult RunProgram(const std::string& name, const std::vector<std::string>& args, const std::string& input) {
  // The input comes from a file: a program that ends before reading it breaks no pipe.
  TempDir dir;
  // The temporary folder lives until the return, after the program has ended.
  const std::string inputFile = dir.File("input");
  WriteFile(inputFile, input);
  std::vector<std::string> argv{std::string(ORBETA_BIN_DIR) + "/" + name};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<const char*> pointers;
  for (const auto& arg : argv) pointers.push_back(arg.c_str());
  pointers.push_back(nullptr);
  g_autoptr(GSubprocessLauncher) launcher = g_subprocess_launcher_new(
      static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDOUT_PIPE | G_SUBPROCESS_FLAGS_STDERR_PIPE));
  g_subprocess_launcher_set_stdin_file_path(launcher, inputFile.c_str());
  g_autoptr(GError) error = nullptr;
  g_autoptr(GSubprocess) process = g_subprocess_launcher_spawnv(launcher, pointers.data(), &error);
  if (!process) throw std::runtime_error("cannot run " + argv[0] + ": " + error->message);
  g_autofree gchar* out = nullptr;
  g_autofree gchar* err = nullptr;
  // Reads both pipes to their end and waits for the program, so a program that fills one pipe does
  // not block.
  if (!g_subprocess_communicate_utf8(process, nullptr, nullptr, &out, &err, &error))
    throw std::runtime_error("cannot read from " + argv[0] + ": " + error->message);
  const int code = g_subprocess_get_if_exited(process) ? g_subprocess_get_exit_status(process) : -1;
  return {code, out ? out : "", err ? err : ""};
}

}  // namespace orbeta::test
