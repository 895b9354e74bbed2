#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "support/test_support.h"

namespace orbeta {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

TEST(AtomicFileTest, ReplacesAndKeepsPermissions) {
  const TempDir dir;
  const std::string path = dir.File("list.edn");
  ReplaceFileAtomically(path, "new");
  EXPECT_EQ(ReadFile(path), "new");
  ::chmod(path.c_str(), 0640);
  ReplaceFileAtomically(path, "newer");
  EXPECT_EQ(ReadFile(path), "newer");
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// A read-only file is refused with the file's name, left as it was, and nothing is left beside
// it; the superuser, whom the permission check lets through, is refused all the same.
TEST(AtomicFileTest, RefusesReadOnlyFile) {
  const TempDir dir;
  const std::string path = dir.File("list.edn");
  WriteFile(path, "kept");
  ::chmod(path.c_str(), 0444);
  try {
    ReplaceFileAtomically(path, "lost");
    ADD_FAILURE() << "a read-only file was replaced";
  } catch (const std::system_error& error) {
    EXPECT_EQ(error.code().value(), EACCES);
    EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
  }
  EXPECT_EQ(ReadFile(path), "kept");
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

}  // namespace
}  // namespace orbeta
