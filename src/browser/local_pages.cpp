/*
 * Serves the kiosk's own URI scheme from files. WebKit calls ServePage for each request, which
 * maps the address to a file through LocalPageFile. It answers with a stream of that file, its
 * size and a MIME type guessed from the file name. A failing step finishes the request with a
 * not-found error instead.
 */
#include "browser/local_pages.h"

#include <webkit2/webkit2.h>

#include <string>

#include "platform/install_layout.h"

namespace orbeta::browser {
namespace {

void Fail(WebKitURISchemeRequest* request, const std::string& why) {
  g_autoptr(GError) error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "%s", why.c_str());
  webkit_uri_scheme_request_finish_error(request, error);
}

void ServePage(WebKitURISchemeRequest* request, gpointer) {
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  // A request without a URI is looked up as an empty address. An empty path means no page.
  const std::string path = LocalPageFile(uri ? uri : "");
  if (path.empty()) return Fail(request, "no such page");
  g_autoptr(GFile) file = g_file_new_for_path(path.c_str());
  g_autoptr(GError) error = nullptr;
  g_autoptr(GFileInfo) info =
      g_file_query_info(file, G_FILE_ATTRIBUTE_STANDARD_SIZE, G_FILE_QUERY_INFO_NONE, nullptr, &error);
  // The size is queried first because finishing needs the length. The file is read only if that
  // query succeeded, and whichever step failed gives the error message.
  g_autoptr(GFileInputStream) stream = info ? g_file_read(file, nullptr, &error) : nullptr;
  if (!stream) return Fail(request, error ? error->message : "cannot read the page");
  // The type is guessed from the name alone. An unknown type falls back to
  // application/octet-stream.
  g_autofree char* type = g_content_type_guess(path.c_str(), nullptr, 0, nullptr);
  g_autofree char* mime = g_content_type_get_mime_type(type);
  webkit_uri_scheme_request_finish(request, G_INPUT_STREAM(stream), g_file_info_get_size(info),
                                   mime ? mime : "application/octet-stream");
}

}  // namespace

void ServeLocalPages(WebKitWebContext* context) {
  webkit_web_context_register_uri_scheme(context, kLocalPageScheme, ServePage, nullptr, nullptr);
  webkit_security_manager_register_uri_scheme_as_local(webkit_web_context_get_security_manager(context),
                                                       kLocalPageScheme);
}

}  // namespace orbeta::browser
