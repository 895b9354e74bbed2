#include "browser/page_script.h"

#include <gio/gio.h>

#include <stdexcept>

#include "browser/picture_resources.h"

namespace orbeta::browser {

const std::string& PageScript() {
  static const std::string script = [] {
    RegisterBuiltInResources();
    g_autoptr(GBytes) bytes =
        g_resources_lookup_data("/org/orbeta/scripts/page_script.js", G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
    if (!bytes) throw std::runtime_error("the page script is missing from the program");
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    return std::string(data, size);
  }();
  return script;
}

}  // namespace orbeta::browser
