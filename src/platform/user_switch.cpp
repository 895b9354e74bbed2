/*
 * Switches the process to a named user's groups, group and user id, resets the login variables,
 * and throws on any failed step.
 */
#include "platform/user_switch.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace orbeta {

void BecomeUser(const std::string& name) {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwnam_r(name.c_str(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
    throw std::runtime_error("no such user: " + name);
  if (::geteuid() != found->pw_uid) {
    if (::geteuid() != 0) throw std::runtime_error("only root can act for another user (" + name + ")");
    // Groups are set before the user id, because once setuid drops root no group change is
    // allowed. The last setuid(0) must fail, which shows that root cannot be regained.
    if (::initgroups(name.c_str(), found->pw_gid) != 0 || ::setgid(found->pw_gid) != 0 ||
        ::setuid(found->pw_uid) != 0 || ::setuid(0) == 0)
      throw std::runtime_error("cannot become the user " + name);
  }
  ::setenv("HOME", found->pw_dir, 1);
  ::setenv("USER", name.c_str(), 1);
  ::setenv("LOGNAME", name.c_str(), 1);
  for (const char* variable : {"WINDIR", "XDG_CONFIG_HOME", "ORBETA_REGISTRY"}) ::unsetenv(variable);
}

}  // namespace orbeta
