// The kiosk's own pages ("orbeta://NAME/PATH", files of the program folder's "pages"): a page
// that must show while the kiosk is locked, when no file address may load.
#pragma once

typedef struct _WebKitWebContext WebKitWebContext;

namespace orbeta::browser {

// Serves the pages on `context`. Web pages can neither load nor link them.
void ServeLocalPages(WebKitWebContext* context);

}  // namespace orbeta::browser
