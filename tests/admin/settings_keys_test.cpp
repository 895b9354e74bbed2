// The settings file's keys are described once: whatever a writer puts in the file, the kiosk
// reads back as the same setting, and a key written with its default reads as if absent.
#include <gtest/gtest.h>

#include "admin/settings_model.h"
#include "app/admin_password.h"
#include "app/settings.h"
#include "app/settings_fields.h"
#include "app/settings_report.h"
#include "app/shared_state.h"
#include "platform/ini_file.h"
#include "platform/integer_text.h"
#include "support/test_support.h"

namespace orbeta {
namespace {

using settings_fields::SettingKey;
using settings_fields::ValueKind;
using test::ScopedEnv;
using test::TempDir;
using test::WriteFile;
using Report = std::vector<std::pair<std::string, std::string>>;

class SettingsKeysTest : public ::testing::Test {
 protected:
  SettingsKeysTest() {
    ResetSharedState();
    StoreAdminPassword("secret");
  }
  Report Read(const std::string& text) {
    ResetSharedState();
    const std::string file = dir_.File("read.ini");
    WriteFile(file, text);
    ReadSettings(file, SettingsWrites::ReadOnly);
    return DescribeSettings(Settings);
  }
  bool ReadByTheKiosk(const SettingKey& entry) {
    for (const SettingKey& stored : settings_fields::kStoredKeys)
      if (&entry == &stored || (std::string(stored.section) == entry.section && std::string(stored.key) == entry.key))
        return false;
    return true;
  }
  TempDir dir_;
  ScopedEnv registry_{"ORBETA_REGISTRY", dir_.path()};
};

TEST_F(SettingsKeysTest, AKeyHoldingItsDefaultReadsAsAnAbsentOne) {
  const Report absent = Read("; nothing set\n");
  for (const SettingKey& entry : settings_fields::AllKeys()) {
    // Absent, the site list in use stays; empty, it names no file.
    if (!ReadByTheKiosk(entry) || &entry == settings_fields::FindKey("System", "SiteFileName")) continue;
    EXPECT_EQ(Read("[" + std::string(entry.section) + "]\n" + entry.key + "=" + entry.fallback + "\n"), absent)
        << entry.section << " / " << entry.key;
  }
}

TEST_F(SettingsKeysTest, EveryKeyAWriterWritesIsDescribedWithTheDefaultItWrites) {
  SettingsFile = dir_.File("Orbeta.ini");
  WriteFile(SettingsFile, "; nothing set\n");
  ReadSettings(SettingsFile);
  SettingsModel model(SettingsFile);
  model.Load();
  model.Source().Save();
  const IniFile written(SettingsFile);
  std::size_t keys = 0;
  for (const std::string& section : written.SectionNames())
    for (const std::string& key : written.KeyNames(section)) {
      ++keys;
      const SettingKey* entry = settings_fields::FindKey(section, key);
      ASSERT_NE(entry, nullptr) << section << " / " << key << " is no key of the settings file";
      EXPECT_EQ(key, entry->key) << "spelled otherwise than the kiosk reads it";
      const std::string value = *written.Read(section, key);
      if (key == "SiteFileName") continue;  // absent, the list in use: the dialog shows and writes it
      // Both boxes show their defaults, then exclude each other: the one loaded later wins.
      if (key == "Return Home") continue;
      const bool integer = entry->kind != ValueKind::Text && entry->kind != ValueKind::Secret &&
                           entry->kind != ValueKind::File && entry->kind != ValueKind::Address &&
                           entry->kind != ValueKind::ExtensionList && entry->kind != ValueKind::ProgramList;
      if (integer)
        EXPECT_EQ(ParseInteger(value), ParseInteger(entry->fallback)) << section << " / " << key;
      else if (entry->kind == ValueKind::ProgramList)  // empty cells, as many as the grid has
        EXPECT_EQ(ParseProgramList(value).size(), ParseProgramList(entry->fallback).size());
      else
        EXPECT_EQ(value, entry->fallback) << section << " / " << key;
    }
  EXPECT_EQ(keys, model.Controls().size()) << "a control wrote no key, or two wrote one";
}

}  // namespace
}  // namespace orbeta
