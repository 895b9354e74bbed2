#include "platform/install_layout.h"

#include <cstdlib>
#include <filesystem>

#include "platform/paths.h"

namespace orbeta {
namespace fs = std::filesystem;
namespace {

// Every segment of a page path must be a plain name: no "..", ".", empty or hidden segment.
bool IsPlainRelativePath(std::string_view path) {
  // The loop runs while start is less than or equal to the size, so an empty path, a trailing "/"
  // or "a//b" yields an empty segment and is refused.
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view segment = path.substr(start, end - start);
    // A segment holding a backslash or a percent sign is refused as well.
    if (segment.empty() || segment.front() == '.' || segment.find_first_of("\\%") != std::string_view::npos)
      return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

std::string InstalledPrefix() {
  const fs::path program(ProgramDirectory());
  // "/usr/lib/orbeta" gives "/usr" and "/opt/x/lib/orbeta" gives "/opt/x"; any other layout counts
  // as a build folder.
  if (program.filename() != "orbeta" || program.parent_path().filename() != "lib") return {};
  return program.parent_path().parent_path().string();
}

std::string StateDirectory() {
  if (std::string state = Env("ORBETA_STATE"); !state.empty()) return state;
  if (InstalledPrefix().empty()) return ProgramDirectory();
  std::string base = Env("XDG_STATE_HOME");
  if (base.empty()) base = Env("HOME") + "/.local/state";
  const std::string state = JoinPath(base, "orbeta");
  std::error_code error;
  // Permissions are set only when this call created the folder, so an existing folder keeps its
  // mode; errors are ignored.
  if (fs::create_directories(state, error)) fs::permissions(state, fs::perms::owner_all, error);
  return state;
}

std::string DefaultConfigurationDirectory() {
  const std::string prefix = InstalledPrefix();
  if (prefix.empty()) return {};
  const fs::path path(prefix);
  // "/usr" gives "/etc/orbeta", "/r/usr" gives "/r/etc/orbeta", and "/opt/x" gives
  // "/opt/x/etc/orbeta".
  if (path.filename() == "usr") return (path.parent_path() / "etc" / "orbeta").string();
  return (path / "etc" / "orbeta").string();
}

std::string WorkingDirectory() { return InstalledPrefix().empty() ? ProgramDirectory() : WindowsDirectory(); }

bool SeedWindowsDirectory() {
  const std::string defaults = DefaultConfigurationDirectory();
  const std::string target = WindowsDirectory();
  // An existing settings file is never overwritten, and nothing is copied when the defaults have
  // none.
  if (defaults.empty() || FileExists(JoinPath(target, "Orbeta.ini")) || !FileExists(JoinPath(defaults, "Orbeta.ini")))
    return false;
  std::error_code error;
  fs::create_directories(target, error);
  for (fs::directory_iterator it(defaults, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file()) continue;
    const fs::path copy = fs::path(target) / it->path().filename();
    std::error_code copyError;
    // skip_existing keeps files the user already has. A failed copy does not stop the loop from
    // trying the remaining files.
    fs::copy_file(it->path(), copy, fs::copy_options::skip_existing, copyError);
    // A copy of a root-owned, read-only default must stay writable for its user.
    fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, copyError);
  }
  return FileExists(JoinPath(target, "Orbeta.ini"));
}

std::string LocalPageFile(std::string_view address) {
  constexpr std::string_view kPrefix = "orbeta://";
  std::string scheme(address.substr(0, kPrefix.size()));
  for (char& c : scheme) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (scheme != kPrefix) return {};
  std::string_view rest = address.substr(kPrefix.size());
  // The query and fragment are cut off before the path is mapped.
  rest = rest.substr(0, rest.find_first_of("?#"));
  const std::size_t slash = rest.find('/');
  std::string path(slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1));
  if (path.empty() || path.back() == '/') path += "index.html";
  const std::string site(rest.substr(0, slash));
  // An empty site name is refused here, because its only segment is empty.
  if (!IsPlainRelativePath(site) || !IsPlainRelativePath(path)) return {};
  return JoinPath(JoinPath(ProgramDirectory(), "pages"), site + "/" + path);
}

}  // namespace orbeta
