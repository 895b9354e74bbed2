// The kiosk as a package installs it: the build installed into a root folder of the test's own
// (as the package's files), then the installed orbeta-session started for a user who has never
// run the kiosk, on the test's X server.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <filesystem>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "support/kiosk_process.h"
#include "support/test_support.h"

namespace orbeta {
namespace {

namespace fs = std::filesystem;
using test::Child;
using test::Ran;
using test::ReadIfAny;
using test::RunToEnd;
using test::ScopedEnv;
using test::TempDir;

std::map<std::string, std::string> Files(const std::string& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    files[fs::relative(entry.path(), root).string()] =
        entry.is_symlink() ? "-> " + fs::read_symlink(entry.path()).string() : ReadIfAny(entry.path().string());
  return files;
}

// The share of the picture's pixels that have the colour 0xRRGGBB.
double ShareOfColour(GdkPixbuf* picture, unsigned colour) {
  const int width = gdk_pixbuf_get_width(picture), height = gdk_pixbuf_get_height(picture);
  long found = 0;
  for (int y = 0; y < height; ++y) {
    const guchar* row = gdk_pixbuf_get_pixels(picture) + y * gdk_pixbuf_get_rowstride(picture);
    for (int x = 0; x < width; ++x) {
      const guchar* p = row + x * gdk_pixbuf_get_n_channels(picture);
      found += ((unsigned{p[0]} << 16) | (unsigned{p[1]} << 8) | p[2]) == colour;
    }
  }
  return static_cast<double>(found) / (static_cast<double>(width) * height);
}

TEST(InstalledKiosk, SessionStartsANewUserOnTheWelcomePageLocked) {
  TempDir dir;
  const std::string root = dir.File("root"), home = dir.File("home");
  // The Debian package when the test command built one (ORBETA_DEB), else this build's install.
  if (const char* deb = std::getenv("ORBETA_DEB"); deb && *deb) {
    const Ran unpack = RunToEnd({"dpkg-deb", "-x", deb, root}, dir);
    ASSERT_EQ(unpack.exitCode, 0) << unpack.out << unpack.err;
  } else {
    ScopedEnv destdir("DESTDIR", root);
    const Ran install = RunToEnd({"cmake", "--install", std::string(ORBETA_BIN_DIR) + "/..", "--prefix", "/usr"}, dir);
    ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
  }
  // The layout: commands in /usr/bin linking into the program folder, which links to the data.
  const std::map<std::string, std::string> links = {{"usr/bin/orbeta", "../lib/orbeta/orbeta"},
                                                    {"usr/bin/orbeta-session", "../lib/orbeta/orbeta-session"},
                                                    {"usr/bin/orbeta-admin", "../lib/orbeta/orbeta-admin"},
                                                    {"usr/lib/orbeta/Orbeta.stm", "../../share/orbeta/Orbeta.stm"},
                                                    {"usr/lib/orbeta/help", "../../share/orbeta/help"},
                                                    {"usr/lib/orbeta/pages", "../../share/orbeta/pages"}};
  for (const auto& [link, target] : links) EXPECT_EQ(fs::read_symlink(root + "/" + link).string(), target) << link;
  for (const char* file : {"usr/lib/orbeta/libdwlgina3.so", "usr/share/orbeta/help/10.html",
                           "usr/share/orbeta/pages/welcome/index.html", "usr/share/xsessions/orbeta.desktop",
                           "etc/orbeta/Orbeta.ini", "etc/orbeta/Orbeta.edn", "etc/orbeta/Orbeta.key"})
    EXPECT_TRUE(fs::is_regular_file(root + "/" + file)) << file;
  const auto installed = Files(root);

  const std::string shot = dir.File("welcome.png");
  ScopedEnv homeEnv("HOME", home), config("XDG_CONFIG_HOME", std::nullopt), state("XDG_STATE_HOME", std::nullopt),
      windir("WINDIR", std::nullopt), registry("ORBETA_REGISTRY", std::nullopt), programs("ORBETA_HOME", std::nullopt),
      stateDir("ORBETA_STATE", std::nullopt), socket("ORBETA_SOCKET", dir.File("kiosk.socket")),
      screenshot("ORBETA_SCREENSHOT", shot);
  // The kiosk saves the screen once its home page has loaded and then ends cleanly, which ends
  // the session.
  Child session({root + "/usr/bin/orbeta-session"}, dir.File("session.out"), dir.File("session.err"));
  const std::optional<int> status = session.WaitExit(std::chrono::seconds(120));
  const std::string err = ReadIfAny(dir.File("session.err"));
  ASSERT_TRUE(status) << "the session did not end: " << err;
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << err;

  // The new user started from the default configuration and the kiosk locked itself.
  EXPECT_EQ(ReadIfAny(home + "/.config/orbeta/Orbeta.ini"), ReadIfAny(root + "/etc/orbeta/Orbeta.ini"));
  const std::string user = ReadIfAny(home + "/.config/orbeta/registry/HKEY_CURRENT_USER.reg");
  EXPECT_NE(user.find("\"NoFileUrl\"=dword:00000001"), std::string::npos) << user;
  EXPECT_TRUE(fs::is_directory(home + "/.local/state/orbeta"));
  // The welcome page showed: its background colour around its card covers much of the screen.
  GdkPixbuf* picture = gdk_pixbuf_new_from_file(shot.c_str(), nullptr);
  ASSERT_NE(picture, nullptr) << "no screenshot: the home page never loaded. " << err;
  EXPECT_GT(ShareOfColour(picture, 0xf4f1ea), 0.2) << "screenshot: " << shot;
  g_object_unref(picture);
  // Nothing was written into the installed files.
  EXPECT_EQ(Files(root), installed);
}

}  // namespace
}  // namespace orbeta
