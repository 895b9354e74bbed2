/*
 * Attaches a DownloadWatch to each WebKit download through the download's object data, so the
 * watch is deleted with the download. WebKit's signals fill in the outcome: decide-destination
 * picks the path or refuses, and failed marks it. Report hands the outcome to the rules' ended
 * handler at most once, either at the refusal or at finished.
 */
#include "browser/engine_downloads.h"

#include <glib/gstdio.h>
#include <webkit2/webkit2.h>

#include <utility>

#include "platform/codepage.h"

namespace orbeta::browser {
namespace {

struct DownloadWatch {
  DownloadRules rules;
  FileDownload result;
  bool reported = false;
};

std::string Text(const char* utf8) { return utf8 ? Utf8ToCp1252(utf8) : std::string(); }

void Report(DownloadWatch& watch) {
  // std::exchange marks the watch reported even when nothing is called, so a later report after a
  // refusal, or after the engine is gone, stays silent. A failed or refused download reports an
  // empty path.
  if (std::exchange(watch.reported, true) || watch.rules.alive.expired() || !watch.rules.ended) return;
  FileDownload result = watch.result;
  if (result.failed || result.refused) result.path.clear();
  watch.rules.ended(result);
}

void Refuse(WebKitDownload* download, DownloadWatch& watch) {
  watch.result.refused = true;
  Report(watch);  // before the cancel, whose "failed" and "finished" then find it reported
  webkit_download_cancel(download);
}

// Every address and name the download is known by once its response has come.
DownloadNames NamesOf(WebKitDownload* download, const char* suggested) {
  DownloadNames names;
  names.addresses.push_back(Text(webkit_uri_request_get_uri(webkit_download_get_request(download))));
  names.fileNames.push_back(Text(suggested));
  names.fileNames.push_back(DownloadFileName(Text(suggested)));
  if (WebKitURIResponse* response = webkit_download_get_response(download)) {
    names.addresses.push_back(Text(webkit_uri_response_get_uri(response)));
    names.fileNames.push_back(Text(webkit_uri_response_get_suggested_filename(response)));
  }
  return names;
}

gboolean DecideDestination(WebKitDownload* download, gchar* suggested, DownloadWatch* watch) {
  // The engine is gone: the download is cancelled without a report.
  if (watch->rules.alive.expired()) {
    webkit_download_cancel(download);
    return TRUE;
  }
  // Having no judge at all counts as a refusal.
  if (!watch->rules.refuses || watch->rules.refuses(NamesOf(download, suggested))) {
    Refuse(download, *watch);
    return TRUE;
  }
  const std::string folder = Cp1252ToUtf8(watch->rules.folder);
  g_mkdir_with_parents(folder.c_str(), 0700);
  // FreeDownloadPath picks the name in the folder; the report carries the Windows-1252 form of
  // that path.
  const std::string path = FreeDownloadPath(folder, DownloadFileName(suggested ? suggested : ""));
  watch->result.path = Utf8ToCp1252(path);
  webkit_download_set_destination(download, path.c_str());
  return TRUE;
}

void Failed(WebKitDownload*, GError*, DownloadWatch* watch) { watch->result.failed = true; }

void Finished(WebKitDownload*, DownloadWatch* watch) { Report(*watch); }

}  // namespace

void TakeDownload(WebKitDownload* download, DownloadRules rules) {
  auto* watch = new DownloadWatch{std::move(rules), {}};
  watch->result.address = Text(webkit_uri_request_get_uri(webkit_download_get_request(download)));
  g_object_set_data_full(G_OBJECT(download), "orbeta-download", watch,
                         [](gpointer data) { delete static_cast<DownloadWatch*>(data); });
  // A zone refusal or an empty folder refuses the download before any signal is connected, so the
  // names are never judged.
  if (watch->rules.zoneRefuses || watch->rules.folder.empty()) {
    Refuse(download, *watch);
    return;
  }
  webkit_download_set_allow_overwrite(download, FALSE);
  g_signal_connect(download, "decide-destination", G_CALLBACK(DecideDestination), watch);
  g_signal_connect(download, "failed", G_CALLBACK(Failed), watch);
  g_signal_connect(download, "finished", G_CALLBACK(Finished), watch);
}

}  // namespace orbeta::browser
