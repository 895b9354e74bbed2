/*
 * Tests the functions that derive where pages, state and configuration live from the environment:
 * ORBETA_HOME, HOME, XDG_STATE_HOME, ORBETA_STATE and WINDIR. Each case sets variables through
 * ScopedEnv objects tied to a block, so nested blocks add settings on top of the outer ones. The
 * last test checks that defaults are copied into the WINDIR folder only when it has no settings
 * yet.
 */
#include "platform/install_layout.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_support.h"

namespace orbeta {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::ScopedEnv;
using test::TempDir;
using test::WriteFile;

TEST(InstallLayout, LocalPagesStayInThePagesFolder) {
  // With the program folder at /p, a local page address maps into /p/pages.
  ScopedEnv home("ORBETA_HOME", "/p");
  const struct {
    const char* address;
    const char* file;
  } cases[] = {
      {"orbeta://welcome/", "/p/pages/welcome/index.html"},
      {"orbeta://welcome", "/p/pages/welcome/index.html"},
      {"ORBETA://welcome/style.css?x=1#top", "/p/pages/welcome/style.css"},
      {"orbeta://welcome/sub/", "/p/pages/welcome/sub/index.html"},
      {"orbeta://welcome/../../etc/passwd", ""},
      {"orbeta://../x/", ""},
      {"orbeta://welcome/%2e%2e/x", ""},
      {"orbeta://welcome//x", ""},
      {"orbeta://welcome/.hidden", ""},
      {"http://welcome/", ""},
      {"orbeta:welcome", ""},
  };
  // An empty expected file means the address is refused. The scheme matches regardless of case, a
  // query and fragment are dropped, and a folder address gets index.html. Any '..',
  // percent-encoded dot, empty segment, dot-prefixed name, other scheme or missing '//' yields no
  // file.
  for (const auto& c : cases) EXPECT_EQ(LocalPageFile(c.address), c.file) << c.address;
}

// A build folder keeps everything in the program folder; "<prefix>/lib/orbeta" is an installed
// one, with the state folder in the user's home and the default configuration in etc.
TEST(InstallLayout, FoldersFollowWhereTheProgramRuns) {
  TempDir dir;
  // HOME points at the temporary folder and both state overrides are cleared, so the default state
  // folder lands inside the test folder.
  ScopedEnv homeEnv("HOME", dir.path()), state("XDG_STATE_HOME", std::nullopt), override("ORBETA_STATE", std::nullopt);
  {
    // A program folder not ending in lib/orbeta counts as a build: no prefix, no default
    // configuration, and the program folder serves as both state and working folder.
    ScopedEnv program("ORBETA_HOME", dir.File("build/bin"));
    EXPECT_EQ(InstalledPrefix(), "");
    EXPECT_EQ(StateDirectory(), dir.File("build/bin"));
    EXPECT_EQ(DefaultConfigurationDirectory(), "");
    EXPECT_EQ(WorkingDirectory(), dir.File("build/bin"));
  }
  {
    ScopedEnv program("ORBETA_HOME", dir.File("root/usr/lib/orbeta"));
    EXPECT_EQ(InstalledPrefix(), dir.File("root/usr"));
    // For a prefix ending in usr, the default configuration is the etc folder beside usr, here
    // root/etc/orbeta, not root/usr/etc.
    EXPECT_EQ(DefaultConfigurationDirectory(), dir.File("root/etc/orbeta"));
    ScopedEnv windir("WINDIR", dir.File("config"));
    // In an installed layout, the working folder is WINDIR.
    EXPECT_EQ(WorkingDirectory(), dir.File("config"));
    // With XDG_STATE_HOME unset, state defaults to .local/state/orbeta under HOME, and asking for
    // it creates the folder.
    EXPECT_EQ(StateDirectory(), dir.File(".local/state/orbeta"));
    EXPECT_TRUE(fs::is_directory(StateDirectory()));
    ScopedEnv explicitState("ORBETA_STATE", "/var/lib/orbeta");
    // ORBETA_STATE takes precedence over the default state folder.
    EXPECT_EQ(StateDirectory(), "/var/lib/orbeta");
  }
  ScopedEnv program("ORBETA_HOME", "/opt/lib/orbeta");
  // A prefix other than usr, here /opt, keeps etc inside the prefix.
  EXPECT_EQ(DefaultConfigurationDirectory(), "/opt/etc/orbeta");
}

// A user without settings gets a writable copy of the defaults, once; settings of their own
// are never replaced.
TEST(InstallLayout, SeedsTheWindowsDirectoryOnlyWhenItHasNoSettings) {
  TempDir dir;
  ScopedEnv program("ORBETA_HOME", dir.File("usr/lib/orbeta"));
  ScopedEnv windir("WINDIR", dir.File("config"));
  // A subfolder among the defaults checks that only files are copied.
  fs::create_directories(dir.File("etc/orbeta/ignored-folder"));
  WriteFile(dir.File("etc/orbeta/Orbeta.ini"), "[URLS]\r\n");
  WriteFile(dir.File("etc/orbeta/Orbeta.edn"), "sites");
  // The source is read-only, yet the copy must come out writable so the user can change it.
  fs::permissions(dir.File("etc/orbeta/Orbeta.edn"), fs::perms::owner_read);

  // Returns true when it copied the defaults.
  EXPECT_TRUE(SeedWindowsDirectory());
  EXPECT_EQ(ReadFile(dir.File("config/Orbeta.ini")), "[URLS]\r\n");
  EXPECT_EQ(ReadFile(dir.File("config/Orbeta.edn")), "sites");
  EXPECT_NE(fs::status(dir.File("config/Orbeta.edn")).permissions() & fs::perms::owner_write, fs::perms::none);
  EXPECT_FALSE(fs::exists(dir.File("config/ignored-folder")));

  WriteFile(dir.File("config/Orbeta.ini"), "mine");
  // Once the WINDIR folder holds its own Orbeta.ini, seeding copies nothing and returns false.
  EXPECT_FALSE(SeedWindowsDirectory());
  EXPECT_EQ(ReadFile(dir.File("config/Orbeta.ini")), "mine");
}

}  // namespace
}  // namespace orbeta
