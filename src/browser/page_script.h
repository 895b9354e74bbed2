// The adapter's own script, run in every page in a script world of its own (page_script.js,
// compiled into the program).
#pragma once

#include <string>

namespace orbeta::browser {

// The script's text; throws std::runtime_error when the program was built without it.
const std::string& PageScript();

}  // namespace orbeta::browser
