/*
 * Checks the binary object stream end to end. Reference encodings built here by TObjectWriter
 * through Encode are compared with fixed byte strings, then fed to TObjectReader, ReadObject and
 * WriteObject. Integers and texts take a tag byte and the shortest length form. Objects start with
 * "TPF0", a class name and a two-byte version. Damaged input must throw EReadError or EStreamError
 * carrying the offset where the failing item starts. The fixture registers the language classes
 * before each test; the registry is process-wide, so the test's own class is registered once
 * through std::call_once.
 */
#include "language/object_stream.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <mutex>

#include "language/containers.h"
#include "language/dictionary.h"
#include "support/test_support.h"

namespace orbeta {
namespace {

using test::Hex;

// Runs `write` against a writer that appends into a fresh string, giving the exact bytes that
// sequence of writes produces.
std::string Encode(const std::function<void(TObjectWriter&)>& write) {
  std::string bytes;
  TObjectWriter out(bytes);
  write(out);
  return bytes;
}

std::string Int(std::int32_t value) {
  return Encode([&](TObjectWriter& out) { out.WriteInteger(value); });
}
std::string Text(std::string_view text) {
  return Encode([&](TObjectWriter& out) { out.WriteText(text); });
}
std::string Header(std::string_view className, std::uint16_t version = 1) {
  // The version goes out low byte first. For "TPCharHolder" the header is 4 signature bytes, 14
  // bytes of name text and 2 version bytes, 20 in all, so a bad version is reported at offset 18.
  return "TPF0" + Text(className) + std::string{static_cast<char>(version & 0xFF), static_cast<char>(version >> 8)};
}
// An unordered list of one nested list, `depth` levels deep, the innermost empty.
std::string NestedLists(int depth) {
  std::string bytes;
  // Each level is a header, the item class name, the compare name and a count. Every level but the
  // innermost holds one item, the next list, so depth 3 nests three lists and only the last has
  // count 0.
  for (int i = 0; i < depth; ++i)
    bytes += Header("TUnorderedList") + Text("TUnorderedList") + Text("CompareLess") + Int(i + 1 < depth ? 1 : 0);
  return bytes;
}

class ObjectStream : public ::testing::Test {
 protected:
  void SetUp() override { RegisterLanguageClasses(); }
};

TEST_F(ObjectStream, IntegersTakeTheShortestFormAndReadBackFromAnyForm) {
  const struct {
    std::int32_t value;
    const char* hex;
  } cases[] = {
      {0, "0200"},
      {127, "027f"},
      {-128, "0280"},
      {128, "038000"},
      {-129, "037fff"},
      {32767, "03ff7f"},
      {-32768, "030080"},
      {32768, "0400800000"},
      {-32769, "04ff7fffff"},
      {INT_MAX, "04ffffff7f"},
      {INT_MIN, "0400000080"},
  };
  // Each value must encode exactly as listed and read back as one whole value. For example, 128 no
  // longer fits one signed byte, so it takes the two-byte form "038000", low byte first.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const std::string bytes = Hex(c.hex);
    EXPECT_EQ(Int(c.value), bytes);
    TObjectReader in(bytes);
    EXPECT_EQ(in.ReadInteger(), c.value);
    EXPECT_TRUE(in.AtEnd());
  }
  // The reader also takes a wider form than needed: 5 in four bytes, and -1 in two or in four
  // bytes, read back as the same values.
  const std::string longForms = Hex("0405000000 03ffff 04ffffffff 0380ff");
  TObjectReader in(longForms);
  EXPECT_EQ(in.ReadInteger(), 5);
  EXPECT_EQ(in.ReadInteger(), -1);
  EXPECT_EQ(in.ReadInteger(), -1);
  EXPECT_EQ(in.ReadInteger(), -128);
}

TEST_F(ObjectStream, TextsUpTo255BytesTakeTheShortForm) {
  const std::string t255(255, 'a');
  const std::string t256(256, 'b');
  EXPECT_EQ(Text(""), Hex("0600"));
  EXPECT_EQ(Text(t255), Hex("06ff") + t255);
  // At 256 bytes the length no longer fits one byte, and the four-byte length form is used.
  EXPECT_EQ(Text(t256), Hex("0c00010000") + t256);
  EXPECT_EQ(Encode([](TObjectWriter& out) { out.WriteBoolean(true), out.WriteBoolean(false); }), Hex("0908"));

  // The third text is "OK" with a four-byte length, although two bytes would fit the short form.
  const std::string bytes = Text(t255) + Text(t256) + Hex("0c02000000") + "OK" + Hex("0908");
  TObjectReader in(bytes);
  EXPECT_EQ(in.ReadText(), t255);
  EXPECT_EQ(in.ReadText(), t256);
  EXPECT_EQ(in.ReadText(), "OK");  // the long form of a short text is accepted
  EXPECT_TRUE(in.ReadBoolean());
  EXPECT_FALSE(in.ReadBoolean());
  EXPECT_TRUE(in.AtEnd());
}

TEST_F(ObjectStream, DamagedValuesAreReadErrorsWithTheirOffset) {
  enum Kind { kInteger, kBoolean, kText };
  const struct {
    const char* hex;
    Kind kind;
    const char* message;
    std::size_t offset;
  } cases[] = {
      {"0200 06024f4b", kInteger, "Unexpected value type 0x06 where an integer was expected", 2},
      {"0200 02", kBoolean, "Unexpected value type 0x02 where a boolean was expected", 2},
      {"0200 0a", kText, "Unexpected value type 0x0A where a text was expected", 2},
      {"0200", kInteger, "Stream ends too early", 2},
      {"0200 03ff", kInteger, "Stream ends too early", 2},
      {"0200 0405", kInteger, "Stream ends too early", 2},
      {"0200 06054f4b", kText, "Stream ends too early", 2},
      // A length far beyond the data is refused before anything is allocated for it.
      {"0200 0cffffffff4f4b", kText, "Stream ends too early", 2},
      {"0200 0c0000", kText, "Stream ends too early", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hex);
    const std::string bytes = Hex(c.hex);
    TObjectReader in(bytes);
    // Reads the leading integer first, so every error below comes after it. The reported offset 2
    // is where the failing value starts, even when the data runs out further on, as in "0200
    // 03ff".
    in.ReadInteger();
    try {
      if (c.kind == kInteger) in.ReadInteger();
      if (c.kind == kBoolean) in.ReadBoolean();
      if (c.kind == kText) in.ReadText();
      ADD_FAILURE() << "no error";
    } catch (const EReadError& error) {
      EXPECT_STREQ(error.what(), c.message);
      EXPECT_EQ(error.Offset(), c.offset);
      // DescribeStreamError appends the offset to the message.
      EXPECT_EQ(DescribeStreamError(error), std::string(c.message) + " (at byte 2)");
    }
  }
}

TEST_F(ObjectStream, DamagedObjectsFailWithTheRightErrorAndOffset) {
  // A list body without its header: item class text, compare name text and a count of 0, 14 + 13 +
  // 2 = 29 bytes.
  const std::string emptyList = Text("TPCharHolder") + Text("CompareLess") + Int(0);
  // Offsets follow from the sizes. The list header is 22 bytes, so the item class name starts at
  // 22, the compare name at 36 and the count at 49. In the last case the count of 1 takes bytes 49
  // and 50, so the nested TCircularList starts at 51.
  const struct {
    std::string bytes;
    std::string message;
    std::size_t offset;
  } cases[] = {
      {"TPF1" + Text("TPCharHolder"), "Invalid object signature", 0},
      {Header("TNoSuchClass") + Text("x"), "Class not registered", 4},
      {Header("TPCharHolder", 0) + Text("x"), "Class version not registered", 18},
      {Header("TPCharHolder", 2) + Text("x"), "Class version not registered", 18},
      {Header("TUnorderedList") + Text("TNoSuchClass") + Text("CompareLess") + Int(0), "Class not registered", 22},
      {Header("TUnorderedList") + Text("TPCharHolder") + Text("CompareNothing") + Int(0),
       "Compare function not registered", 36},
      {Header("TUnorderedList") + Text("TPCharHolder") + Text("CompareLess") + Int(-1), "Invalid item count -1", 49},
      // A nested item of another class than the item class: the offset is the item's.
      {Header("TUnorderedList") + emptyList.substr(0, emptyList.size() - 2) + Int(1) + Header("TCircularList") +
           emptyList,
       "Invalid object type in TContainer", 51},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      ReadObject(c.bytes);
      ADD_FAILURE() << "no error";
    } catch (const EStreamError& error) {
      EXPECT_EQ(error.what(), c.message);
      EXPECT_EQ(error.Offset(), c.offset);
    }
  }
}

TEST_F(ObjectStream, EveryTruncationOfAValidObjectEndsTooEarly) {
  TUnorderedList list("TPCharHolder", &CompareLess);
  list.Add(std::make_unique<TPCharHolder>("first"));
  // The 300-byte text forces the long text form, so truncations also land inside a four-byte
  // length, not only inside short values.
  list.Add(std::make_unique<TPCharHolder>(std::string(300, 'x')));
  std::string bytes;
  WriteObject(list, bytes);
  ASSERT_NO_THROW(ReadObject(bytes));
  // Every prefix shorter than the full stream, the empty one included, must fail with the same
  // message, and the offset never points past the data the reader was given.
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    SCOPED_TRACE(size);
    try {
      ReadObject(std::string_view(bytes).substr(0, size));
      ADD_FAILURE() << "no error";
    } catch (const EReadError& error) {
      EXPECT_STREQ(error.what(), "Stream ends too early");
      EXPECT_LE(*error.Offset(), size);
    }
  }
}

TEST_F(ObjectStream, NestingIsCappedSoAHostileStreamCannotExhaustTheStack) {
  // Exactly kMaxObjectDepth levels is still accepted; the outer list holds its one nested list.
  const auto deepest = ReadObject(NestedLists(kMaxObjectDepth));
  EXPECT_EQ(static_cast<const TUnorderedList&>(*deepest).Count(), 1);

  // One level too many and a far deeper stream fail alike, at the offset where the header of the
  // first level beyond the cap starts. This shows the reader stops there instead of descending
  // further.
  for (const int depth : {kMaxObjectDepth + 1, 100000}) {
    try {
      ReadObject(NestedLists(depth));
      ADD_FAILURE() << "no error at depth " << depth;
    } catch (const EReadError& error) {
      EXPECT_EQ(error.what(), "Objects nested more than " + std::to_string(kMaxObjectDepth) + " deep");
      EXPECT_EQ(error.Offset(), NestedLists(kMaxObjectDepth).size());
    }
  }
}

// A class of the tests' own, written at version 2 with a reader for each version.
class TPoint : public TStreamable {
 public:
  std::string_view ClassName() const override { return "TTestPoint"; }
  // Plain fields read and written by the lambdas registered below; y keeps 0 when a version-1
  // stream is read.
  std::int32_t x = 0, y = 0;
};

TEST_F(ObjectStream, RegisteredClassesAreWrittenAtTheirNewestVersionAndReadAtTheStoredOne) {
  static std::once_flag once;
  // Registering twice would throw EDuplicateRegisteredClass, and the registry outlives a single
  // test, so a repeated run in the same process must skip the registration.
  std::call_once(once, [] {
    // The first reader and writer handle version 1 (x only), the second version 2 (x and y); the
    // check below shows that writing uses version 2.
    RegisterStreamable(
        "TTestPoint",
        {[](TObjectReader& in) -> std::unique_ptr<TStreamable> {
           auto p = std::make_unique<TPoint>();
           p->x = in.ReadInteger();
           return p;
         },
         [](TObjectReader& in) -> std::unique_ptr<TStreamable> {
           auto p = std::make_unique<TPoint>();
           p->x = in.ReadInteger();
           p->y = in.ReadInteger();
           return p;
         }},
        {[](const TStreamable& o, TObjectWriter& out) { out.WriteInteger(static_cast<const TPoint&>(o).x); },
         [](const TStreamable& o, TObjectWriter& out) {
           out.WriteInteger(static_cast<const TPoint&>(o).x);
           out.WriteInteger(static_cast<const TPoint&>(o).y);
         }});
  });
  TPoint point;
  point.x = 3;
  point.y = 300;
  std::string bytes;
  WriteObject(point, bytes);
  EXPECT_EQ(bytes, Header("TTestPoint", 2) + Int(3) + Int(300));
  // A version-1 stream goes through the first reader, so y keeps its default 0.
  const auto old = ReadObject(Header("TTestPoint", 1) + Int(7));
  EXPECT_EQ(static_cast<const TPoint&>(*old).x, 7);
  EXPECT_EQ(static_cast<const TPoint&>(*old).y, 0);
  // No reader is registered for version 3.
  EXPECT_THROW(ReadObject(Header("TTestPoint", 3) + Int(7)), EClassVersionNotRegistered);
}

TEST_F(ObjectStream, RegistrationHappensOnceAndDuplicatesAreRefused) {
  // A second call is harmless even though the fixture has already registered the classes.
  RegisterLanguageClasses();  // again: nothing happens
  for (const char* name :
       {"TArray", "TOrderedList", "TUnorderedList", "TCircularList", "TMultiLingualStr", "TPCharHolder"}) {
    EXPECT_TRUE(IsClassRegistered(name)) << name;
    EXPECT_THROW(RegisterStreamable(name, {}, {}), EDuplicateRegisteredClass) << name;
  }
  const struct {
    const char* name;
    TCompareFunc func;
  } funcs[] = {{"CompareMultiLingualStr", &CompareMultiLingualStr},
               {"CompareLess", &CompareLess},
               {"CompareEqual", &CompareEqual},
               {"CompareGreater", &CompareGreater},
               {"ComparePCharHolder", &ComparePCharHolder}};
  for (const auto& f : funcs) {
    // Lookup works both ways, name to function and function back to name. Reusing a registered
    // name throws even when a different function is given.
    EXPECT_EQ(FindCompareFunc(f.name), f.func);
    EXPECT_EQ(CompareFuncName(f.func), f.name);
    EXPECT_THROW(RegisterCompareFunc(f.name, &CompareLess), EDuplicateCompareFunc) << f.name;
  }
  EXPECT_THROW(FindCompareFunc("CompareNothing"), ECompareFuncNotRegistered);
}

int CompareUnnamed(const TStreamable&, const TStreamable&) { return kCompareEqual; }

class TUnregistered : public TStreamable {
 public:
  std::string_view ClassName() const override { return "TUnregistered"; }
};

TEST_F(ObjectStream, WritingNeedsARegisteredClassAndANamedCompareFunction) {
  std::string bytes;
  EXPECT_THROW(WriteObject(TUnregistered(), bytes), EClassNotRegistered);
  // Writing a list stores its compare function by name, so a function with no registered name
  // cannot be written, even though the item class is registered.
  EXPECT_THROW(WriteObject(TUnorderedList("TPCharHolder", &CompareUnnamed), bytes), ECompareFuncNotRegistered);
}

}  // namespace
}  // namespace orbeta
