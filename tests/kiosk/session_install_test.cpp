// orbeta-admin session install and remove against a root folder of the test's own: the display
// managers' files it writes, byte for byte, and a removal that leaves the tree as it was.
#include <gtest/gtest.h>

#include <glib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/settings.h"
#include "platform/registry.h"
#include "support/test_support.h"

namespace orbeta {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::RunProgram;
using test::TempDir;
using test::WriteFile;

using Tree = std::map<std::string, std::string>;  // path under the root -> bytes ("<dir>" for folders)

constexpr char kLightDm[] = "etc/lightdm/lightdm.conf.d/60-orbeta-kiosk.conf";
constexpr char kGdm[] = "etc/gdm3/daemon.conf";
constexpr char kAccounts[] = "var/lib/AccountsService/users/kiosk";
constexpr char kXorg[] = "etc/X11/xorg.conf.d/50-orbeta-kiosk.conf";

// GDM's configuration as Debian ships it, with one key already set.
constexpr char kGdmBefore[] =
    "# GDM configuration storage\n"
    "\n"
    "[daemon]\n"
    "AutomaticLogin = someone\n"
    "# Enabling automatic login\n"
    "#  AutomaticLoginEnable = true\n"
    "\n"
    "[security]\n";
constexpr char kGdmAfter[] =
    "# GDM configuration storage\n"
    "\n"
    "[daemon]\n"
    "AutomaticLoginEnable=true\n"
    "AutomaticLogin=kiosk\n"
    "# Enabling automatic login\n"
    "#  AutomaticLoginEnable = true\n"
    "\n"
    "[security]\n";
constexpr char kHeader[] = "# Written by orbeta-admin session install; orbeta-admin session remove takes it away.\n";
const std::string kXorgFlags = std::string(kHeader) +
                               "Section \"ServerFlags\"\n"
                               "    Option \"DontVTSwitch\" \"true\"\n"
                               "    Option \"DontZap\" \"true\"\n"
                               "EndSection\n";

Tree Snapshot(const std::string& root) {
  Tree tree;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string path = fs::relative(entry.path(), root).string();
    // The account tools keep their own copies of the files they change ("passwd-").
    if (path.ends_with("-")) continue;
    tree[path] = entry.is_directory() ? "<dir>" : ReadFile(entry.path().string());
  }
  return tree;
}

// Runs a program (searched on PATH) without a shell, with the test's environment plus `env`.
test::CommandResult RunWithEnv(const std::vector<std::string>& argv,
                               const std::map<std::string, std::string>& env = {}) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  gchar** environment = g_get_environ();
  for (const auto& [name, value] : env) environment = g_environ_setenv(environment, name.c_str(), value.c_str(), TRUE);
  g_autofree gchar* out = nullptr;
  g_autofree gchar* err = nullptr;
  g_autoptr(GError) error = nullptr;
  gint status = 0;
  const bool ran = g_spawn_sync(nullptr, args.data(), environment, G_SPAWN_SEARCH_PATH, nullptr, nullptr, &out, &err,
                                &status, &error);
  g_strfreev(environment);
  if (!ran) return {-1, "", error->message};
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out ? out : "", err ? err : ""};
}

std::string ProcessStatus(pid_t pid) {
  try {
    return ReadFile("/proc/" + std::to_string(pid) + "/status");
  } catch (const std::exception&) {
    return {};
  }
}

// A process running as `uid` until the object goes: the kiosk user logged in.
class ProcessOfUser {
 public:
  explicit ProcessOfUser(uid_t uid) : pid_(::fork()) {
    if (pid_ == 0) {
      if (::setgid(uid) != 0 || ::setuid(uid) != 0) ::_exit(127);
      ::execl("/bin/sleep", "sleep", "120", static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~ProcessOfUser() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  ProcessOfUser(const ProcessOfUser&) = delete;
  ProcessOfUser& operator=(const ProcessOfUser&) = delete;
  // Whether the process took the user's id within ten seconds.
  bool WaitUntilRunsAs(uid_t uid) const {
    for (int i = 0; i < 200; ++i) {
      const std::string status = ProcessStatus(pid_);
      if (status.find("\nUid:\t" + std::to_string(uid) + "\t") != std::string::npos) return true;
      ::usleep(50'000);
    }
    return false;
  }
  // Whether it still runs (not ended and waiting to be reaped).
  bool Running() const {
    const std::string status = ProcessStatus(pid_);
    return !status.empty() && status.find("Z (zombie)") == std::string::npos;
  }

 private:
  pid_t pid_;
};

// A system with LightDM, GDM and AccountsService, the user "kiosk", and the default
// configuration's log-on settings.
class SessionInstall : public ::testing::Test {
 protected:
  SessionInstall() {
    fs::create_directories(root_ + "/etc/lightdm");
    fs::create_directories(root_ + "/etc/gdm3");
    fs::create_directories(root_ + "/var/lib/AccountsService/users");
    fs::create_directories(root_ + "/etc/X11");
    WriteFile(root_ + "/" + kGdm, kGdmBefore);
    KioskUserId(kKioskUid);
    WriteFile(root_ + "/etc/group", "root:x:0:\nkiosk:x:1000:\n");
    WriteFile(root_ + "/etc/shadow", "root:*:19000:0:99999:7:::\nkiosk:!:19000:0:99999:7:::\n");
    WriteFile(root_ + "/etc/gshadow", "root:*::\nkiosk:!::\n");
    Settings("1", "1", "kiosk");
  }

  // No process on the machine runs with the kiosk user's id, unless a test starts one.
  static constexpr uid_t kKioskUid = 59999;
  void KioskUserId(uid_t uid) {
    WriteFile(root_ + "/etc/passwd",
              "root:x:0:0:root:/root:/bin/bash\nkiosk:x:" + std::to_string(uid) + ":1000::/home/kiosk:/bin/sh\n");
  }

  void Settings(const std::string& automatic, const std::string& front, const std::string& user) {
    fs::create_directories(root_ + "/etc/orbeta");
    WriteFile(root_ + "/etc/orbeta/Orbeta.ini", "[Kiosk mode]\r\nAutomatic Login=" + automatic +
                                                    "\r\nUsername Kiosk=" + user + "\r\nAppAsFront=" + front + "\r\n");
  }

  test::CommandResult Session(std::vector<std::string> args) {
    args.insert(args.begin(), {"session"});
    args.insert(args.begin() + 2, {"--root", root_});
    return RunProgram("orbeta-admin", args);
  }

  TempDir dir_;
  std::string root_ = dir_.File("root");
};

// Each mix of log-on values gives its files, and every one the X server's flags; a removal gives
// back the tree as it was.
TEST_F(SessionInstall, WritesTheDisplayManagersFilesAndRemovesThemExactly) {
  const std::string lightDmKiosk =
      std::string(kHeader) + "[Seat:*]\nautologin-user=kiosk\nautologin-user-timeout=0\nautologin-session=orbeta\n";
  const std::string lightDmDesktop =
      std::string(kHeader) + "[Seat:*]\nautologin-user=kiosk\nautologin-user-timeout=0\n";
  const std::string accounts = "[User]\nXSession=orbeta\nSession=orbeta\n";
  const std::string lightDmWayland =
      std::string(kHeader) +
      "[Seat:*]\nautologin-user=kiosk\nautologin-user-timeout=0\nautologin-session=orbeta-wayland\n";
  const std::string accountsWayland = "[User]\nXSession=orbeta-wayland\nSession=orbeta-wayland\n";
  struct Case {
    const char* automatic;
    const char* front;
    std::vector<std::string> options;
    std::map<std::string, std::string> written;  // every file that differs afterwards
  };
  const std::vector<Case> cases = {
      {"1", "1", {}, {{kLightDm, lightDmKiosk}, {kGdm, kGdmAfter}, {kAccounts, accounts}, {kXorg, kXorgFlags}}},
      // The desktop stays the shell: the automatic log-on only, into the usual session.
      {"1", "0", {}, {{kLightDm, lightDmDesktop}, {kGdm, kGdmAfter}, {kXorg, kXorgFlags}}},
      // No automatic log-on: the kiosk session is the user's session when the user logs on.
      {"0", "1", {}, {{kAccounts, accounts}, {kXorg, kXorgFlags}}},
      // --user asks for the automatic log-on of that user whatever the settings say.
      {"0",
       "1",
       {"--user", "kiosk"},
       {{kLightDm, lightDmKiosk}, {kGdm, kGdmAfter}, {kAccounts, accounts}, {kXorg, kXorgFlags}}},
      // --wayland names the session that runs the kiosk inside cage.
      {"1",
       "1",
       {"--wayland"},
       {{kLightDm, lightDmWayland}, {kGdm, kGdmAfter}, {kAccounts, accountsWayland}, {kXorg, kXorgFlags}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("Automatic Login=") + c.automatic + " AppAsFront=" + c.front);
    Settings(c.automatic, c.front, "kiosk");
    const Tree before = Snapshot(root_);
    std::vector<std::string> args{"install"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const auto install = Session(args);
    ASSERT_EQ(install.exitCode, 0) << install.err;

    const Tree after = Snapshot(root_);
    for (const auto& [path, bytes] : before) {
      if (bytes == "<dir>" || c.written.contains(path)) continue;
      EXPECT_EQ(after.at(path), bytes) << path;
    }
    for (const auto& [path, bytes] : c.written) {
      ASSERT_TRUE(after.contains(path)) << path;
      EXPECT_EQ(after.at(path), bytes) << path;
    }

    const auto remove = Session({"remove"});
    ASSERT_EQ(remove.exitCode, 0) << remove.err;
    EXPECT_EQ(Snapshot(root_), before);
  }
}

// Refusals change nothing: no values asking for anything, an unknown or invalid user, no
// display manager, a second installation, a removal with nothing installed.
TEST_F(SessionInstall, RefusesWithoutChangingAnything) {
  struct Case {
    const char* what;
    std::function<void()> prepare;
    std::vector<std::string> args;
  };
  const std::vector<Case> cases = {
      {"neither log-on nor kiosk session", [&] { Settings("0", "0", "kiosk"); }, {"install"}},
      {"unknown user", [&] { Settings("1", "1", "visitor"); }, {"install"}},
      {"invalid user", [] {}, {"install", "--user", "Bad Name"}},
      {"root", [] {}, {"install", "--user", "root"}},
      {"no display manager",
       [&] {
         fs::remove_all(root_ + "/etc/lightdm");
         fs::remove_all(root_ + "/etc/gdm3");
       },
       {"install"}},
      {"nothing installed", [] {}, {"remove"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.prepare();
    const Tree before = Snapshot(root_);
    const auto result = Session(c.args);
    EXPECT_EQ(result.exitCode, 1) << result.out;
    EXPECT_FALSE(result.err.empty());
    EXPECT_EQ(Snapshot(root_), before);
  }
}

// A second installation is refused until the first is removed; a file changed since the
// installation is left as it is by the removal, the others go back.
TEST_F(SessionInstall, KeepsOneInstallationAndLeavesFilesChangedSince) {
  const Tree before = Snapshot(root_);
  ASSERT_EQ(Session({"install"}).exitCode, 0);
  const Tree installed = Snapshot(root_);
  EXPECT_EQ(Session({"install"}).exitCode, 1);
  EXPECT_EQ(Snapshot(root_), installed);

  WriteFile(root_ + "/" + kLightDm, "[Seat:*]\nautologin-user=someone-else\n");
  const auto remove = Session({"remove"});
  ASSERT_EQ(remove.exitCode, 0) << remove.err;
  EXPECT_NE(remove.out.find("left /" + std::string(kLightDm)), std::string::npos) << remove.out;
  EXPECT_EQ(ReadFile(root_ + "/" + kLightDm), "[Seat:*]\nautologin-user=someone-else\n");
  EXPECT_EQ(ReadFile(root_ + "/" + kGdm), kGdmBefore);
  EXPECT_FALSE(fs::exists(root_ + "/" + kAccounts));
  EXPECT_FALSE(fs::exists(root_ + "/var/lib/orbeta"));
  EXPECT_EQ(Session({"install"}).exitCode, 0) << "a removal ends the installation";
}

// A server configuration of the same name that was there is replaced and comes back; the
// folder's other files are not touched, and a folder the installation made goes again.
TEST_F(SessionInstall, TheServerFlagsReplaceAnEarlierFileAndGiveItBack) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> there;  // files under the root before the installation
  };
  const Case cases[] = {
      {"no configuration folder", {}},
      {"a folder with other files", {{"etc/X11/xorg.conf.d/10-monitor.conf", "Section \"Monitor\"\nEndSection\n"}}},
      {"an earlier file of the name",
       {{kXorg, "Section \"ServerFlags\"\n    Option \"BlankTime\" \"0\"\nEndSection\n"},
        {"etc/X11/xorg.conf.d/10-monitor.conf", "Section \"Monitor\"\nEndSection\n"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root_ + "/etc/X11/xorg.conf.d");
    for (const auto& [path, bytes] : c.there) {
      fs::create_directories(fs::path(root_ + "/" + path).parent_path());
      WriteFile(root_ + "/" + path, bytes);
    }
    const Tree before = Snapshot(root_);
    const auto install = Session({"install"});
    ASSERT_EQ(install.exitCode, 0) << install.err;
    EXPECT_EQ(ReadFile(root_ + "/" + kXorg), kXorgFlags);
    const std::string verb = c.there.contains(kXorg) ? "changed /" : "wrote /";
    EXPECT_NE(install.out.find(verb + kXorg), std::string::npos) << install.out;
    for (const auto& [path, bytes] : c.there) {
      if (path != kXorg) {
        EXPECT_EQ(ReadFile(root_ + "/" + path), bytes) << path;
      }
    }

    const auto remove = Session({"remove"});
    ASSERT_EQ(remove.exitCode, 0) << remove.err;
    EXPECT_EQ(Snapshot(root_), before);
  }
}

// The values the kiosk wrote in its registry store, and a user created for the kiosk and
// deleted with its group and home by the removal.
TEST_F(SessionInstall, TakesTheRegistryValuesAndCreatesTheUserWhenAsked) {
  const std::string registry = dir_.File("registry");
  {
    test::ScopedEnv store("ORBETA_REGISTRY", registry);
    reg::Key key;
    ASSERT_EQ(reg::Key::Open(reg::Root::LocalMachine, kWinlogonKey, true, key), reg::kSuccess);
    key.WriteString("AutoAdminLogon", "1");
    key.WriteString("DefaultUserName", "visitor");
    key.WriteString("Shell", "/usr/lib/orbeta/orbeta");
  }
  fs::create_directories(root_ + "/home");
  const Tree before = Snapshot(root_);
  const auto install = Session({"install", "--registry", registry, "--create-user"});
  ASSERT_EQ(install.exitCode, 0) << install.err;
  EXPECT_NE(ReadFile(root_ + "/etc/passwd").find("\nvisitor:"), std::string::npos);
  EXPECT_TRUE(fs::is_directory(root_ + "/home/visitor"));
  EXPECT_NE(ReadFile(root_ + "/" + kLightDm).find("autologin-user=visitor\n"), std::string::npos);
  EXPECT_TRUE(fs::exists(root_ + "/var/lib/AccountsService/users/visitor"));

  const auto remove = Session({"remove"});
  ASSERT_EQ(remove.exitCode, 0) << remove.err;
  EXPECT_EQ(Snapshot(root_), before);
}

// A logged-in kiosk user stops the removal with a message and nothing changed; --force ends
// the user's session and then removes everything.
TEST_F(SessionInstall, ALoggedInUserStopsTheRemovalUnlessForced) {
  if (::geteuid() != 0) GTEST_SKIP() << "starting a process as another user needs root";
  constexpr uid_t kLoggedIn = 59998;
  KioskUserId(kLoggedIn);
  const Tree before = Snapshot(root_);
  ASSERT_EQ(Session({"install"}).exitCode, 0);
  const Tree installed = Snapshot(root_);
  ProcessOfUser session(kLoggedIn);
  ASSERT_TRUE(session.WaitUntilRunsAs(kLoggedIn));

  const auto refused = Session({"remove"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find("kiosk user kiosk is logged in"), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("--force"), std::string::npos) << refused.err;
  EXPECT_EQ(Snapshot(root_), installed);

  const auto forced = Session({"remove", "--force"});
  ASSERT_EQ(forced.exitCode, 0) << forced.err;
  EXPECT_FALSE(session.Running());
  EXPECT_NE(forced.out.find("ended the session of the user kiosk"), std::string::npos) << forced.out;
  EXPECT_EQ(Snapshot(root_), before);
}

// A removal that failed part-way (here at deleting the user) is finished by the next run: the
// files it gave back already are passed over, not taken for files changed since.
TEST_F(SessionInstall, ARunAfterAPartialFailureFinishesTheRemoval) {
  fs::create_directories(root_ + "/home");
  const Tree before = Snapshot(root_);
  ASSERT_EQ(Session({"install", "--user", "visitor", "--create-user"}).exitCode, 0);
  const std::string bin = dir_.File("failing-bin");
  fs::create_directories(bin);
  WriteFile(bin + "/userdel", "#!/bin/sh\nexit 8\n");
  fs::permissions(bin + "/userdel", fs::perms::owner_all);
  {
    test::ScopedEnv path("PATH", bin + ":" + std::getenv("PATH"));
    const auto failed = Session({"remove"});
    ASSERT_EQ(failed.exitCode, 1) << failed.out;
    EXPECT_NE(failed.err.find("userdel"), std::string::npos) << failed.err;
  }
  const auto second = Session({"remove"});
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_NE(second.out.find("already removed /" + std::string(kLightDm)), std::string::npos) << second.out;
  EXPECT_NE(second.out.find("already restored /" + std::string(kGdm)), std::string::npos) << second.out;
  EXPECT_NE(second.out.find("deleted the user visitor"), std::string::npos) << second.out;
  EXPECT_EQ(second.out.find("changed after"), std::string::npos) << second.out;
  EXPECT_EQ(Snapshot(root_), before);
}

// --keep-user keeps a user the tools created and remembers it; a later installation knows it
// as the tools' own, and that installation's removal deletes it.
TEST_F(SessionInstall, AKeptUserStaysTheToolsOwn) {
  fs::create_directories(root_ + "/home");
  const Tree before = Snapshot(root_);
  ASSERT_EQ(Session({"install", "--user", "visitor", "--create-user"}).exitCode, 0);
  const auto kept = Session({"remove", "--keep-user"});
  ASSERT_EQ(kept.exitCode, 0) << kept.err;
  EXPECT_NE(kept.out.find("kept the user visitor"), std::string::npos) << kept.out;
  EXPECT_NE(ReadFile(root_ + "/etc/passwd").find("\nvisitor:"), std::string::npos);
  EXPECT_EQ(ReadFile(root_ + "/var/lib/orbeta/created-users"), "visitor\n");

  ASSERT_EQ(Session({"install", "--user", "visitor"}).exitCode, 0);
  const auto removed = Session({"remove"});
  ASSERT_EQ(removed.exitCode, 0) << removed.err;
  EXPECT_NE(removed.out.find("deleted the user visitor"), std::string::npos) << removed.out;
  EXPECT_EQ(Snapshot(root_), before);
}

// The package's scripts in a root of the test's own (as dpkg runs them with DPKG_ROOT): an
// upgrade keeps everything, a removal undoes the session but keeps the user, a purge deletes
// the user the tools created and their state folder.
TEST_F(SessionInstall, TheMaintainerScriptsUndoTheSessionAndPurge) {
  fs::create_directories(root_ + "/home");
  fs::create_directories(root_ + "/usr/lib/orbeta");
  fs::create_symlink(std::string(ORBETA_BIN_DIR) + "/orbeta-admin", root_ + "/usr/lib/orbeta/orbeta-admin");
  const Tree before = Snapshot(root_);
  ASSERT_EQ(Session({"install", "--user", "visitor", "--create-user"}).exitCode, 0);
  const Tree installed = Snapshot(root_);
  const std::string debian = std::string(ORBETA_SOURCE_DIR) + "/debian/";
  const std::map<std::string, std::string> env{{"DPKG_ROOT", root_}};
  const auto script = [&](const std::string& name, const std::string& action) {
    const auto ran = RunWithEnv({"sh", debian + name, action}, env);
    EXPECT_EQ(ran.exitCode, 0) << name << " " << action << ": " << ran.err;
    return ran;
  };

  script("prerm", "upgrade");
  script("postrm", "upgrade");
  EXPECT_EQ(Snapshot(root_), installed);

  const auto removed = script("prerm", "remove");
  EXPECT_NE(removed.out.find("removed /" + std::string(kLightDm)), std::string::npos) << removed.out;
  script("postrm", "remove");
  EXPECT_FALSE(fs::exists(root_ + "/" + kLightDm));
  EXPECT_EQ(ReadFile(root_ + "/" + kGdm), kGdmBefore);
  EXPECT_NE(ReadFile(root_ + "/etc/passwd").find("\nvisitor:"), std::string::npos);

  const auto purged = script("postrm", "purge");
  EXPECT_NE(purged.out.find("deleted the user visitor"), std::string::npos) << purged.out;
  EXPECT_EQ(Snapshot(root_), before);
}

// The package itself in a root of the test's own, by dpkg: an upgrade keeps the session and
// the user, a purge takes both away and leaves the tree as it was (dpkg's own files aside).
TEST_F(SessionInstall, DpkgUpgradeKeepsThePurgeUndoes) {
  const char* deb = std::getenv("ORBETA_DEB");
  if (!deb || !*deb) GTEST_SKIP() << "no package: the test command builds one and names it in ORBETA_DEB";
  if (::geteuid() != 0) GTEST_SKIP() << "dpkg installs into another root only as root";
  fs::remove_all(root_ + "/etc/orbeta");  // the package's own configuration comes instead
  for (const char* folder : {"var/lib/dpkg/info", "var/lib/dpkg/updates", "var/lib/dpkg/triggers", "var/log", "home"})
    fs::create_directories(root_ + "/" + folder);
  for (const char* file : {"var/lib/dpkg/status", "var/lib/dpkg/available"}) WriteFile(root_ + "/" + file, "");
  const auto outsideDpkg = [&] {
    Tree tree = Snapshot(root_);
    std::erase_if(tree, [](const auto& entry) {
      return entry.first.starts_with("var/lib/dpkg") || entry.first.starts_with("var/log");
    });
    return tree;
  };
  const Tree before = outsideDpkg();
  // The scripts run outside a chroot, with DPKG_ROOT naming the root, as they do for a
  // bootstrap.
  const auto dpkg = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"dpkg", "--root=" + root_, "--force-script-chrootless", "--force-depends"});
    const auto ran = RunWithEnv(args);
    EXPECT_EQ(ran.exitCode, 0) << ran.out << ran.err;
    return ran;
  };
  dpkg({"--install", deb});
  const auto install = RunWithEnv({root_ + "/usr/lib/orbeta/orbeta-admin", "session", "install", "--root", root_,
                                   "--user", "visitor", "--create-user"});
  ASSERT_EQ(install.exitCode, 0) << install.err;
  const std::string lightDm = ReadFile(root_ + "/" + kLightDm);

  dpkg({"--install", deb});
  EXPECT_EQ(ReadFile(root_ + "/" + kLightDm), lightDm);
  EXPECT_NE(ReadFile(root_ + "/etc/passwd").find("\nvisitor:"), std::string::npos);

  const auto purge = dpkg({"--purge", "orbeta"});
  EXPECT_NE(purge.out.find("removed /" + std::string(kLightDm)), std::string::npos) << purge.out;
  EXPECT_NE(purge.out.find("deleted the user visitor"), std::string::npos) << purge.out;
  EXPECT_EQ(outsideDpkg(), before);
}

}  // namespace
}  // namespace orbeta
