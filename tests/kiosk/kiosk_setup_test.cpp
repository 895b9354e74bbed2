/*
 * Tests the kiosk's registry setup against a registry of the fixture's own, named by WINDIR and
 * ORBETA_REGISTRY: the browser's security values, the internet zone's download values, the proxy
 * read from the browser settings, and the run-once entry behind the front-app flag. Each test
 * writes what it needs with Put or MakeKey, calls the code under test, then reads back through Get
 * or User. Keys are opened with create true only to write and with create false to read, so a
 * check never makes the key it looks for. Get gives nullopt when either the key or the value is
 * missing, which lets a table compare "absent" directly.
 */
#include "kiosk/kiosk_setup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>

#include "platform/paths.h"
#include "platform/registry.h"
#include "support/test_support.h"

namespace orbeta {
namespace reg {
// Declared in namespace reg so that gtest finds it by argument-dependent lookup for EXPECT_EQ on
// Value and optional<Value>; two values match only when both the type and the raw bytes match, so
// a string "0" never equals a dword 0.
static bool operator==(const Value& a, const Value& b) { return a.type == b.type && a.data == b.data; }
// gtest calls this by the same lookup to print a Value in a failure message.
static void PrintTo(const Value& value, std::ostream* out) {
  *out << "type " << value.type << " \"" << testing::PrintToString(value.data) << "\"";
}
}  // namespace reg

namespace {

using test::ScopedEnv;
using test::TempDir;

// The four bytes go low byte first, so Dword(0x100) gives the bytes 00 01 00 00.
reg::Value Dword(std::uint32_t number) {
  reg::Value value{reg::kDword, std::string(4, '\0')};
  for (std::size_t byte = 0; byte < 4; ++byte) value.data[byte] = static_cast<char>(number >> (8 * byte));
  return value;
}
reg::Value String(const std::string& text) { return {reg::kString, text}; }

// A registry of its own for each test.
class KioskSetupTest : public ::testing::Test {
 protected:
  // Opening with create true makes the key when it is missing; a failed ASSERT here returns only
  // from this helper, and the test goes on.
  void Put(reg::Root root, const std::string& path, const std::string& name, const reg::Value& value) {
    reg::Key key;
    ASSERT_EQ(reg::Key::Open(root, path, true, key), reg::kSuccess);
    ASSERT_EQ(key.Set(name, value), reg::kSuccess);
  }
  void MakeKey(reg::Root root, const std::string& path) {
    reg::Key key;
    ASSERT_EQ(reg::Key::Open(root, path, true, key), reg::kSuccess);
  }
  // Opens with create false, so asking never creates the key.
  static bool KeyExists(reg::Root root, const std::string& path) {
    reg::Key key;
    return reg::Key::Open(root, path, false, key) == reg::kSuccess;
  }
  static std::optional<reg::Value> Get(reg::Root root, const std::string& path, const std::string& name) {
    reg::Key key;
    reg::Value value;
    if (reg::Key::Open(root, path, false, key) != reg::kSuccess || key.Query(name, value) != reg::kSuccess)
      return std::nullopt;
    return value;
  }
  std::optional<reg::Value> User(const std::string& path, const std::string& name) {
    return Get(reg::Root::CurrentUser, path, name);
  }
  // The inode of the user's hive file: every change replaces the file.
  ino_t UserHiveInode() const {
    struct stat info {};
    // Gives 0 when the file cannot be stat'ed, which is why a caller asserts a non-zero inode
    // before comparing.
    return ::stat(dir_.File("registry/HKEY_CURRENT_USER.reg").c_str(), &info) == 0 ? info.st_ino : 0;
  }

  // Declared first so it is built before the two ScopedEnv members that use its path, and
  // destroyed after they restore the environment.
  TempDir dir_;
  ScopedEnv windir_{"WINDIR", dir_.path()};
  ScopedEnv registry_{"ORBETA_REGISTRY", dir_.File("registry")};
};

TEST_F(KioskSetupTest, BrowserSecurityFollowsSecurityOffAndFtp) {
  struct Case {
    bool securityOff;
    bool useFtp;
    std::uint32_t noFileUrl;
    std::uint32_t zoneValue;
  };
  // NoFileUrl is 1 only with security on; the zone values are refused only with security on and
  // ftp off, and allowed in the other three mixes.
  const Case cases[] = {
      {true, false, 0, kZoneAllowed},
      {true, true, 0, kZoneAllowed},
      {false, false, 1, kZoneRefused},
      {false, true, 1, kZoneAllowed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "SecurityOff " << c.securityOff << ", UseFtp " << c.useFtp);
    // Both zone values start as 7 in every case, so each case shows that
    // ApplyBrowserSecuritySettings writes them whatever they held before.
    Put(reg::Root::CurrentUser, kInternetZoneKey, kFileDownloadValue, Dword(7));
    Put(reg::Root::CurrentUser, kInternetZoneKey, kFontDownloadValue, Dword(7));
    TSettings settings;
    settings.SecurityOff = c.securityOff;
    settings.UseFtp = c.useFtp;

    ApplyBrowserSecuritySettings(settings);

    EXPECT_EQ(User(kExplorerPoliciesKey, kNoFileUrlValue), Dword(c.noFileUrl));
    EXPECT_EQ(User(kInternetZoneKey, kFileDownloadValue), Dword(c.zoneValue));
    EXPECT_EQ(User(kInternetZoneKey, kFontDownloadValue), Dword(c.zoneValue));
  }
}

TEST_F(KioskSetupTest, ZoneUpdateWritesEveryValueThatIsNotTheWantedInteger) {
  struct Case {
    const char* what;
    std::optional<reg::Value> fileDownload;
    std::optional<reg::Value> fontDownload;
    bool allow;
    std::optional<reg::Value> fileAfter;
    std::optional<reg::Value> fontAfter;
  };
  // With allow false every case must end with both values at 3, and with allow true at 0; a value
  // that is missing, a string or binary counts as wrong, and the value that was already right is
  // written too.
  const Case cases[] = {
      {"second differs", Dword(3), Dword(0), false, Dword(3), Dword(3)},
      {"first differs", Dword(3), Dword(0), true, Dword(0), Dword(0)},
      {"first missing", std::nullopt, Dword(0), false, Dword(3), Dword(3)},
      {"first a string", String("0"), Dword(0), false, Dword(3), Dword(3)},
      {"second missing", Dword(3), std::nullopt, true, Dword(0), Dword(0)},
      {"second binary", Dword(0), reg::Value{reg::kBinary, "\3"}, false, Dword(3), Dword(3)},
      {"both missing", std::nullopt, std::nullopt, false, Dword(3), Dword(3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh registry for each case, shadowing the fixture's ORBETA_REGISTRY for this pass only,
    // so one case's values cannot leak into the next.
    TempDir registry;
    ScopedEnv registryDir("ORBETA_REGISTRY", registry.path());
    MakeKey(reg::Root::CurrentUser, kInternetZoneKey);
    if (c.fileDownload) Put(reg::Root::CurrentUser, kInternetZoneKey, kFileDownloadValue, *c.fileDownload);
    if (c.fontDownload) Put(reg::Root::CurrentUser, kInternetZoneKey, kFontDownloadValue, *c.fontDownload);

    UpdateInternetZone(c.allow);

    EXPECT_EQ(User(kInternetZoneKey, kFileDownloadValue), c.fileAfter);
    EXPECT_EQ(User(kInternetZoneKey, kFontDownloadValue), c.fontAfter);
  }
}

TEST_F(KioskSetupTest, ZoneValuesAlreadyRightLeaveTheHiveUntouched) {
  Put(reg::Root::CurrentUser, kInternetZoneKey, kFileDownloadValue, Dword(kZoneRefused));
  Put(reg::Root::CurrentUser, kInternetZoneKey, kFontDownloadValue, Dword(kZoneRefused));
  const ino_t before = UserHiveInode();
  ASSERT_NE(before, 0u);

  // Both values are already refused, so nothing is written and the inode stays the same.
  UpdateInternetZone(false);
  EXPECT_EQ(UserHiveInode(), before);

  // The same check sees a write: one value to correct replaces the file once.
  Put(reg::Root::CurrentUser, kInternetZoneKey, kFontDownloadValue, Dword(kZoneAllowed));
  const ino_t beforeOneWrite = UserHiveInode();
  UpdateInternetZone(false);
  EXPECT_NE(UserHiveInode(), beforeOneWrite);
  EXPECT_EQ(User(kInternetZoneKey, kFontDownloadValue), Dword(kZoneRefused));
}

// A fresh kiosk registry has no zone key; without one the engine would save every download.
TEST_F(KioskSetupTest, MissingZoneKeyIsMadeWithTheRefusal) {
  TSettings settings;  // security on, ftp off: NoFileUrl written, zone refused
  settings.UseFtp = false;
  // Nothing was written to the registry before this call, so neither the policies key nor the zone
  // key exists yet.
  ApplyBrowserSecuritySettings(settings);

  EXPECT_EQ(User(kExplorerPoliciesKey, kNoFileUrlValue), Dword(1));
  EXPECT_EQ(User(kInternetZoneKey, kFileDownloadValue), Dword(kZoneRefused));
  EXPECT_EQ(User(kInternetZoneKey, kFontDownloadValue), Dword(kZoneRefused));
}

TEST_F(KioskSetupTest, ProxyComesFromTheBrowserSettings) {
  struct Case {
    std::optional<reg::Value> enable;
    std::optional<reg::Value> server;
    ProxySettings expected;
  };
  // A proxy needs ProxyEnable as a non-zero dword (0x100 counts) and a server of the form
  // host:port with a decimal port that parses; an empty host is taken as it is. A missing or
  // malformed part, a per-protocol list, a zero or string enable gives the default ProxySettings.
  const Case cases[] = {
      {Dword(1), String("proxy.example:8080"), {true, "proxy.example", 8080}},
      {Dword(0x100), String("10.0.0.1:3128"), {true, "10.0.0.1", 3128}},
      {Dword(1), String(":8080"), {true, "", 8080}},
      {Dword(1), String("proxy.example"), {}},
      {Dword(1), String("proxy.example:"), {}},
      {Dword(1), String("proxy.example:80a"), {}},
      {Dword(1), String("proxy.example:0x50"), {}},
      {Dword(1), String("proxy.example:99999999999"), {}},
      {Dword(1), String("http=proxy.example:8080;https=proxy.example:8443"), {}},
      {Dword(1), std::nullopt, {}},
      {Dword(0), String("proxy.example:8080"), {}},
      {String("1"), String("proxy.example:8080"), {}},
      {std::nullopt, String("proxy.example:8080"), {}},
  };
  for (const Case& c : cases) {
    // Cases are labelled by their server text, since several share the same enable value.
    SCOPED_TRACE(c.server ? c.server->data : "no server");
    TempDir registry;
    ScopedEnv registryDir("ORBETA_REGISTRY", registry.path());
    MakeKey(reg::Root::CurrentUser, kInternetSettingsKey);
    if (c.enable) Put(reg::Root::CurrentUser, kInternetSettingsKey, kProxyEnableValue, *c.enable);
    if (c.server) Put(reg::Root::CurrentUser, kInternetSettingsKey, kProxyServerValue, *c.server);

    const ProxySettings proxy = ReadProxy();
    EXPECT_EQ(proxy.useProxy, c.expected.useProxy);
    EXPECT_EQ(proxy.host, c.expected.host);
    EXPECT_EQ(proxy.port, c.expected.port);
  }
}

TEST_F(KioskSetupTest, NoProxyWithoutTheInternetSettingsKey) {
  // Reading with the key missing gives no proxy and does not make the key.
  EXPECT_FALSE(ReadProxy().useProxy);
  EXPECT_FALSE(KeyExists(reg::Root::CurrentUser, kInternetSettingsKey));
}

TEST_F(KioskSetupTest, FrontAppRegistersTheProgramOnceOnlyWhenItChanges) {
  MakeKey(reg::Root::LocalMachine, kRunOnceKey);
  const auto runOnce = [] { return Get(reg::Root::LocalMachine, kRunOnceKey, kFrontAppValue); };
  TdWinlock lock;

  // A stale value is written first to show which calls touch the entry: a call that leaves the
  // flag unchanged neither writes nor deletes it.
  Put(reg::Root::LocalMachine, kRunOnceKey, kFrontAppValue, String("left from an earlier run"));
  lock.SetFrontApp(false);  // already false: nothing deleted
  EXPECT_EQ(runOnce(), String("left from an earlier run"));

  lock.SetFrontApp(true);
  EXPECT_TRUE(lock.FrontApp());
  // Turning the flag on writes this program's path as the run-once value.
  EXPECT_EQ(runOnce(), String(ProgramPath()));

  Put(reg::Root::LocalMachine, kRunOnceKey, kFrontAppValue, String("changed meanwhile"));
  lock.SetFrontApp(true);  // already true: not written again
  EXPECT_EQ(runOnce(), String("changed meanwhile"));

  lock.SetFrontApp(false);
  EXPECT_FALSE(lock.FrontApp());
  EXPECT_EQ(runOnce(), std::nullopt);
  // None of these calls needed the library, so it stays unloaded.
  EXPECT_FALSE(lock.Loaded());  // the run-once entry needs no library
}

TEST_F(KioskSetupTest, FrontAppWithoutRunOnceKeyWritesNothing) {
  TdWinlock lock;
  lock.SetFrontApp(true);
  EXPECT_TRUE(lock.FrontApp());
  // The flag is still set, but the missing RunOnce key is not created.
  EXPECT_FALSE(KeyExists(reg::Root::LocalMachine, kRunOnceKey));
}

}  // namespace
}  // namespace orbeta
