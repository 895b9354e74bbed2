/*
 * Tests loading and storing the admin password in a registry redirected to a temporary folder
 * through ORBETA_REGISTRY. Each test begins unlocked, with admin mode and security off set and the
 * in-memory password cleared. It then checks what LoadAdminPassword leaves in AdminPassword,
 * AdminMode and Settings.SecurityOff, and in the Data value of the Orbeta key. A missing, empty or
 * wrongly typed value gives the default password, relocks the kiosk and writes the default back as
 * Crypt32 cipher text.
 */
#include "app/admin_password.h"

#include <gtest/gtest.h>

#include "platform/crypt32.h"
#include "app/settings.h"
#include "support/test_support.h"

namespace orbeta {
namespace {

class AdminPasswordTest : public ::testing::Test {
 protected:
  AdminPasswordTest() {
    AdminMode = true;
    Settings.SecurityOff = true;
    AdminPassword.clear();
  }
  // Gives nullopt when either the key or its Data value can't be read, which the tests take as
  // nothing stored.
  std::optional<reg::Value> Stored() {
    reg::Key key;
    reg::Value value;
    if (reg::Key::Open(reg::Root::CurrentUser, "Orbeta", false, key) != reg::kSuccess ||
        key.Query("Data", value) != reg::kSuccess)
      return std::nullopt;
    return value;
  }
  void Store(const reg::Value& value) {
    reg::Key key;
    ASSERT_EQ(reg::Key::Open(reg::Root::CurrentUser, "Orbeta", true, key), reg::kSuccess);
    key.Set("Data", value);
  }
  test::TempDir dir_;
  test::ScopedEnv registry_{"ORBETA_REGISTRY", dir_.path()};
};

TEST_F(AdminPasswordTest, NoStoredPasswordLocksAndStoresTheDefault) {
  // A fresh machine (no key), a key without the value, and an empty value.
  for (int situation = 0; situation < 3; ++situation) {
    // The situations run in order in one folder: 1 deletes the Data value that situation 0 wrote
    // back, and 2 stores an empty string.
    if (situation == 1) {
      reg::Key key;
      ASSERT_EQ(reg::Key::Open(reg::Root::CurrentUser, "Orbeta", true, key), reg::kSuccess);
      key.Delete("Data");
    }
    if (situation == 2) Store({reg::kString, ""});
    AdminMode = Settings.SecurityOff = true;
    LoadAdminPassword();
    EXPECT_EQ(AdminPassword, "tulmar") << situation;
    EXPECT_FALSE(AdminMode) << situation;
    EXPECT_FALSE(Settings.SecurityOff) << situation;
    ASSERT_TRUE(Stored()) << situation;
    EXPECT_EQ(Stored()->data, Crypt32::Encrypt("tulmar"));
  }
}

TEST_F(AdminPasswordTest, StoredPasswordIsDecipheredAndLeavesTheStateAlone) {
  StoreAdminPassword("Secret");
  LoadAdminPassword();
  EXPECT_EQ(AdminPassword, "Secret");
  EXPECT_TRUE(AdminMode);
  EXPECT_TRUE(Settings.SecurityOff);
  EXPECT_TRUE(IsUnlocked());
  AdminMode = Settings.SecurityOff = false;
  EXPECT_FALSE(IsUnlocked());
}

TEST_F(AdminPasswordTest, CipherTextWithAZeroByteRoundTrips) {
  std::string password = "a";
  // Tries "p?q" for successive characters from space until the cipher text holds a zero byte, so
  // the store must not cut the value at the first zero.
  for (char c = ' '; Crypt32::Encrypt(password).find('\0') == std::string::npos; ++c) password = {'p', c, 'q'};
  ASSERT_NE(Crypt32::Encrypt(password).find('\0'), std::string::npos);
  StoreAdminPassword(password);
  AdminPassword.clear();
  LoadAdminPassword();
  EXPECT_EQ(AdminPassword, password);
}

// Before any password is loaded the one in memory is empty: a value of another type must not
// leave it so, since an empty entry would then unlock the kiosk.
TEST_F(AdminPasswordTest, ValueOfAnotherTypeIsReplacedByTheDefaultAndLocks) {
  // Whether the password in memory is empty or known, a value of the wrong type must still end in
  // the default.
  for (const std::string inMemory : {"", "known"}) {
    Store({reg::kDword, std::string(4, '\1')});
    AdminPassword = inMemory;
    Settings.SecurityOff = AdminMode = true;
    LoadAdminPassword();
    EXPECT_EQ(AdminPassword, "tulmar");
    EXPECT_TRUE(UsesDefaultAdminPassword());
    EXPECT_FALSE(IsUnlocked());
    ASSERT_TRUE(Stored());
    EXPECT_EQ(Stored()->type, reg::kString);
    EXPECT_EQ(Stored()->data, Crypt32::Encrypt("tulmar"));
  }
}

TEST_F(AdminPasswordTest, UnreadableStoreNeverLeavesAnEmptyPassword) {
  // The current user's registry file is replaced with text the registry can't parse.
  test::WriteFile(dir_.File("HKEY_CURRENT_USER.reg"), "this is no registry file\n");
  LoadAdminPassword();
  EXPECT_EQ(AdminPassword, "tulmar");
  // With the store unreadable, a password already in memory is kept. The default was taken above
  // only because memory was empty.
  AdminPassword = "earlier";
  LoadAdminPassword();
  EXPECT_EQ(AdminPassword, "earlier");
}

}  // namespace
}  // namespace orbeta
