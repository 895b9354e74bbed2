// The downloads of an engine: refused, or saved without asking into a fixed folder.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "navigation/download_policy.h"

typedef struct _WebKitDownload WebKitDownload;

namespace orbeta::browser {

// How a file download ended.
struct FileDownload {
  std::string address;
  std::string path;      // where it was saved; empty when it was refused or failed
  bool refused = false;  // refused by the zone value "1803" or by the names it carries
  bool failed = false;   // started but not finished (network or disk error, or cancelled)
};

struct DownloadRules {
  std::string folder;        // Windows-1252; empty refuses every download
  bool zoneRefuses = false;  // the Internet zone refuses file downloads
  // Judges every address and name the download carries, once the response has named it.
  std::function<bool(const DownloadNames&)> refuses;
  std::function<void(const FileDownload&)> ended;  // called once, unless `alive` expired
  std::weak_ptr<char> alive;                       // the engine that started it
};

// Takes a download that has just started: cancels it at once when the zone or a missing folder
// refuses it, otherwise judges its names when the engine asks where to save it, and saves it
// under a plain file name in the folder (made when missing), never over an existing file.
void TakeDownload(WebKitDownload* download, DownloadRules rules);

}  // namespace orbeta::browser
