// Running as another user, for the owner's tools that root runs on behalf of the kiosk user:
// files are then read and written with that user's rights and ownership, so a link planted in
// the user's home can never make root write elsewhere.
#pragma once

#include <string>

namespace orbeta {

// The rest of the process runs as `name`: its groups, group and user, with HOME, USER and
// LOGNAME set to its own and the caller's configuration locations (WINDIR, XDG_CONFIG_HOME,
// ORBETA_REGISTRY) dropped. Only root may become another user; naming oneself changes only
// the environment. Throws std::runtime_error when the user is unknown or a step fails.
void BecomeUser(const std::string& name);

}  // namespace orbeta
