// What a locked kiosk lets a page save, and the name a saved file gets.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orbeta {

// Everything a download may be known or saved by: the addresses asked for and answered
// (after redirects), and the file names offered (the server's Content-Disposition, a link's
// "download" attribute, the name the engine proposes). Windows-1252 text.
struct DownloadNames {
  std::vector<std::string> addresses;
  std::vector<std::string> fileNames;
};

// A download is refused when one of its addresses or names is a forbidden file type, or, where
// only available types may be opened, a named file of another type. Administration mode and
// "Security OFF" refuse nothing, as for navigations.
bool RefusesDownload(const DownloadNames& names);

// The plain name a download is saved under: what follows the last "/" or "\" of the offered
// name, without the blanks and control characters around it; "download" when nothing usable
// is left ("", ".", ".."). Never a path.
std::string DownloadFileName(std::string_view offered);

// `folder` + "/" + `fileName`, or with " (1)", " (2)"... before the extension, the first
// that names no existing file.
std::string FreeDownloadPath(const std::string& folder, const std::string& fileName);

}  // namespace orbeta
