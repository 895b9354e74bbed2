/*
 * Download rules for the kiosk. RefusesDownload applies the navigation filter's file-type tests to
 * a download's addresses and offered file names. DownloadFileName reduces an offered name to a
 * usable last path part. FreeDownloadPath finds a path in the folder that no file takes yet.
 */
#include "navigation/download_policy.h"

#include <algorithm>
#include <filesystem>

#include "app/admin_password.h"
#include "app/settings.h"
#include "navigation/url_analysis.h"

namespace orbeta {
namespace {

// The file-type tests of the navigation filter, for a bare file name: it names a file of a
// type once it holds a ".".
bool RefusedFileName(const std::string& name) {
  if (HasForbiddenExt(name)) return true;
  // A name with no "." names no file type, so AllowOnlyAvailable never refuses it.
  return Settings.AllowOnlyAvailable && name.find('.') != std::string::npos && !HasAvailableExt(name);
}

}  // namespace

bool RefusesDownload(const DownloadNames& names) {
  // Neither admin mode nor "Security OFF" refuses any download.
  if (AdminMode || Settings.SecurityOff) return false;
  return std::any_of(names.addresses.begin(), names.addresses.end(),
                     [](const std::string& address) { return HasRefusedFileType(address); }) ||
         std::any_of(names.fileNames.begin(), names.fileNames.end(), RefusedFileName);
}

std::string DownloadFileName(std::string_view offered) {
  // Both "/" and "\" count as separators: "a/b\c.pdf" becomes "c.pdf".
  if (const auto slash = offered.find_last_of("/\\"); slash != std::string_view::npos) offered.remove_prefix(slash + 1);
  offered = TrimControls(offered);
  // Empty names, and names that stand for a directory, become "download".
  if (offered.empty() || offered == "." || offered == "..") return "download";
  return std::string(offered);
}

std::string FreeDownloadPath(const std::string& folder, const std::string& fileName) {
  const std::string::size_type dot = fileName.find_last_of('.');
  // A leading dot is no extension, so ".profile" becomes ".profile (1)".
  const bool hasExtension = dot != std::string::npos && dot != 0;
  const std::string stem = hasExtension ? fileName.substr(0, dot) : fileName;
  const std::string extension = hasExtension ? fileName.substr(dot) : "";
  std::string path = folder + "/" + fileName;
  std::error_code error;
  // If "a.pdf" is taken, this tries "a (1).pdf", then "a (2).pdf", and so on. An error while
  // checking counts as absent and ends the search.
  for (int n = 1; std::filesystem::exists(path, error); ++n)
    path = folder + "/" + stem + " (" + std::to_string(n) + ")" + extension;
  return path;
}

}  // namespace orbeta
