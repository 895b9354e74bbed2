/*
 * Tests how a path gets a default extension only when its last component has none, and how a
 * '|'-separated filter string of alternating names and pattern lists becomes named entries.
 */
#include "platform/file_names.h"

#include <gtest/gtest.h>

namespace orbeta {
namespace {

TEST(FileNames, TheDefaultExtensionGoesOnlyOnANameWithoutOne) {
  struct Case {
    const char* path;
    const char* extension;
    const char* result;
  };
  // An extension is a dot in the last component after its first character; "copy." already has
  // one, although it is empty. A trailing slash, an empty path or an empty extension leaves the
  // path as it is.
  const Case cases[] = {
      {"copy", "edn", "copy.edn"},
      {"/data/Museum", "edn", "/data/Museum.edn"},
      {"a.b/c", "edn", "a.b/c.edn"},  // a dot in a folder is not the file's extension
      {"x.txt", "edn", "x.txt"},
      {"/data/list.EDN", "edn", "/data/list.EDN"},
      {"archive.tar.gz", "edn", "archive.tar.gz"},
      {".hidden", "edn", ".hidden.edn"},  // a leading dot starts a hidden name, not an extension
      {".hidden.key", "edn", ".hidden.key"},
      {"copy.", "edn", "copy."},
      {"/data/", "edn", "/data/"},
      {"", "edn", ""},
      {"copy", "", "copy"},
  };
  for (const Case& c : cases) EXPECT_EQ(WithDefaultExtension(c.path, c.extension), c.result) << c.path;
}

TEST(FileNames, AFilterStringGivesNamedPatterns) {
  // Patterns split on ';' with empty ones dropped, and "*.*" becomes "*". The trailing name
  // "Dangling" has no pattern list, so it gives no entry.
  const auto entries = ParseFileFilter("Site lists (*.edn)|*.edn|Texts|*.txt;*.TXT;|All files|*.*|Dangling");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].name, "Site lists (*.edn)");
  EXPECT_EQ(entries[0].patterns, std::vector<std::string>{"*.edn"});
  EXPECT_EQ(entries[1].patterns, (std::vector<std::string>{"*.txt", "*.TXT"}));
  EXPECT_EQ(entries[2].patterns, std::vector<std::string>{"*"});
  EXPECT_TRUE(ParseFileFilter("").empty());
}

}  // namespace
}  // namespace orbeta
