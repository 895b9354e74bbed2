/*
 * Loads the adapter's page script once from the program's built-in resources. It then builds
 * WebKit content managers that inject the script and take its messages in a separate script world.
 */
#include "browser/page_script.h"

#include <gio/gio.h>
#include <webkit2/webkit2.h>

#include <stdexcept>

#include "ui/picture_resources.h"

namespace orbeta::browser {

const std::string& PageScript() {
  // This function-local static is built on the first call; if that throws, the next call tries
  // again.
  static const std::string script = [] {
    // The resources must be registered before the lookup, or it finds nothing.
    RegisterBuiltInResources();
    g_autoptr(GBytes) bytes =
        g_resources_lookup_data("/org/orbeta/scripts/page_script.js", G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
    if (!bytes) throw std::runtime_error("the page script is missing from the program");
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    // The text is copied out before g_autoptr releases the bytes.
    return std::string(data, size);
  }();
  return script;
}

WebKitUserContentManager* NewPageScriptContent() {
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  // The script is injected into all frames at document start, inside kScriptWorld.
  g_autoptr(WebKitUserScript) script =
      webkit_user_script_new_for_world(PageScript().c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kScriptWorld, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  // The message handler is registered in the script's own world, so only that world's script can
  // post on the channel.
  webkit_user_content_manager_register_script_message_handler_with_reply(content, kMessageChannel, kScriptWorld);
  return content;
}

}  // namespace orbeta::browser
