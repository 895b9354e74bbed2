// The adapter's own script, run in every page in a script world of its own (page_script.js,
// compiled into the program).
#pragma once

#include <string>

typedef struct _WebKitUserContentManager WebKitUserContentManager;

namespace orbeta::browser {

// The script world of the page script: page scripts cannot see or change it.
inline constexpr const char* kScriptWorld = "orbeta";
// The channel through which the page script reports to the adapter.
inline constexpr const char* kMessageChannel = "orbeta";

// The script's text; throws std::runtime_error when the program was built without it.
const std::string& PageScript();

// A content manager that runs the page script in every frame of a view and takes its reports
// on kMessageChannel; the caller owns it.
WebKitUserContentManager* NewPageScriptContent();

}  // namespace orbeta::browser
