#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <map>
#include <vector>

#include "KelGevStream.h"
#include "KelGevStreamError.h"
#include "KelNullTrap.h"
#include "KelUnicodeString.h"

namespace {
// Reads one field and answers the error it threw, or null.
template <class Read>
KelGevStreamError* ReadError(Read&& read) {
  try {
    read();
  } catch (KelError* error) {
    auto* streamError = dynamic_cast<KelGevStreamError*>(error);
    if (!streamError) error->Flush();
    return streamError;
  }
  return nullptr;
}

void ExpectError(KelGevStreamError* error, const char* msgId) {
  ASSERT_NE(error, nullptr);
  EXPECT_STREQ(error->GetMsgId(), msgId) << error->GetText();
  error->Flush();
}

template <class Work>
void ExpectFatal(Work&& work) {
  try {
    work();
    ADD_FAILURE() << "no error";
  } catch (KelError* error) {
    EXPECT_NE(dynamic_cast<KelSysFatalError*>(error), nullptr);
    error->Flush();
  }
}

class Thing : public KelBaseUnknown {};
class OtherThing : public KelBaseUnknown {};

// A factory of things whose tags are their rank, from 1.
class ThingLinks : public KelGevStreamLinks {
 public:
  std::vector<KelBaseUnknown*> objects;
  unsigned int GetLinkTag(const KelBaseUnknown* object) override {
    for (size_t i = 0; i < objects.size(); ++i)
      if (objects[i] == object) return static_cast<unsigned int>(i + 1);
    KelFatalErrorSimple("not in the factory", __FILE__, __LINE__);
  }
  KelBaseUnknown* FindLinkedObject(unsigned int tag) override {
    return tag >= 1 && tag <= objects.size() ? objects[tag - 1] : nullptr;
  }
};
}  // namespace

TEST(KelGevStream, EveryKindReadsBackFieldByField) {
  KelGevStream out;
  KelMathStreamImpl* w = out.GetMathStreamImpl();
  KelRawCollVal<unsigned int> tags;
  tags.Append(7);
  tags.Append(0xFFFFFFFFu);
  w->WriteBoolean("Null lumps", 1);
  w->WriteBoolean("Null wires", 0);
  w->WriteShort("Face orientation", -32768);
  w->WriteLong("Object ID", INT_MIN);
  w->WriteLong("Object type", 5);
  w->WriteULONG64("Object key", UINT64_MAX);
  w->WriteDouble("Tolerance", -1.0e-7);
  w->WriteUnicode("Name", KelUnicodeString("MFA \xc3\xa9t\xc3\xa9"));
  w->WriteUnicode("Empty", KelUnicodeString(""));
  w->WriteTags("List of curves tag", tags);

  KelGevStream in(out.GetBytes());
  KelMathStreamImpl* r = in.GetMathStreamImpl();
  unsigned char b1 = 9, b2 = 9;
  short s = 0;
  int id = 0, type = 0;
  std::uint64_t key = 0;
  double tolerance = 0;
  KelUnicodeString name, empty("x");
  KelRawCollVal<unsigned int> readTags;
  r->ReadBoolean("Null lumps", b1);
  r->ReadBoolean("Null wires", b2);
  r->ReadShort("Face orientation", s);
  r->ReadLong("Object ID", id);
  r->ReadLong("Object type", type);
  r->ReadULONG64("Object key", key);
  r->ReadDouble("Tolerance", tolerance);
  r->ReadUnicode("Name", name);
  r->ReadUnicode("Empty", empty);
  r->ReadTags("List of curves tag", readTags);
  EXPECT_TRUE(r->AtEnd());
  EXPECT_EQ(b1, 1);
  EXPECT_EQ(b2, 0);
  EXPECT_EQ(s, -32768);
  EXPECT_EQ(id, INT_MIN);
  EXPECT_EQ(type, 5);
  EXPECT_EQ(key, UINT64_MAX);
  EXPECT_DOUBLE_EQ(tolerance, -1.0e-7);
  EXPECT_EQ(name, KelUnicodeString("MFA \xc3\xa9t\xc3\xa9"));
  EXPECT_TRUE(empty.IsEmpty());
  ASSERT_EQ(readTags.Size(), 2);
  EXPECT_EQ(readTags[1], 7u);
  EXPECT_EQ(readTags[2], 0xFFFFFFFFu);
}

TEST(KelGevStream, AReaderIsNotHeldToTheLabelButToTheKind) {
  KelGevStream out;
  out.GetMathStreamImpl()->WriteLong("Number of lumps", 3);
  out.GetMathStreamImpl()->WriteBoolean("Null faces", 1);
  KelGevStream in(out.GetBytes());
  KelMathStreamImpl* r = in.GetMathStreamImpl();

  int count = 0;
  r->ReadLong("Number of lumps ", count);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(r->GetLastReadLabel(), "Number of lumps");

  // A field of another kind fails and leaves the position on it; the right read then works.
  short wrong = 42;
  ExpectError(ReadError([&] { r->ReadShort("Null shells", wrong); }), KelGevStreamError::KindMismatch);
  EXPECT_EQ(wrong, 42);
  unsigned char flag = 0;
  r->ReadBoolean("Null shells", flag);
  EXPECT_EQ(flag, 1);
  ExpectError(ReadError([&] { r->ReadBoolean("Null shells", flag); }), KelGevStreamError::Truncated);
}

TEST(KelGevStream, AMalformedStreamIsAnErrorNeverACrash) {
  KelGevStream out;
  out.GetMathStreamImpl()->WriteULONG64("Object key", 12345);
  std::vector<unsigned char> bytes = out.GetBytes();

  // Cut anywhere inside the field.
  for (size_t keep = 0; keep < bytes.size(); ++keep) {
    SCOPED_TRACE(keep);
    KelGevStream in(std::vector<unsigned char>(bytes.begin(), bytes.begin() + static_cast<long>(keep)));
    std::uint64_t key = 0;
    ExpectError(ReadError([&] { in.GetMathStreamImpl()->ReadULONG64("Object key", key); }),
                KelGevStreamError::Truncated);
  }

  // A boolean that is neither 0 nor 1, a text and a tag list longer than the stream.
  KelGevStream flags;
  flags.GetMathStreamImpl()->WriteBoolean("Face streamed", 1);
  std::vector<unsigned char> badBoolean = flags.GetBytes();
  badBoolean.back() = 2;
  unsigned char flag = 0;
  KelGevStream badIn(badBoolean);
  ExpectError(ReadError([&] { badIn.GetMathStreamImpl()->ReadBoolean("Face streamed", flag); }),
              KelGevStreamError::BadValue);

  KelGevStream lists;
  lists.GetMathStreamImpl()->WriteTags("tags", KelRawCollVal<unsigned int>());
  std::vector<unsigned char> hugeCount = lists.GetBytes();
  for (size_t i = hugeCount.size() - 4; i < hugeCount.size(); ++i) hugeCount[i] = 0xFF;
  KelGevStream hugeIn(hugeCount);
  KelRawCollVal<unsigned int> tags;
  ExpectError(ReadError([&] { hugeIn.GetMathStreamImpl()->ReadTags("tags", tags); }), KelGevStreamError::Truncated);
  EXPECT_EQ(tags.Size(), 0);

  KelGevStream texts;
  texts.GetMathStreamImpl()->WriteUnicode("Name", KelUnicodeString("abc"));
  std::vector<unsigned char> longText = texts.GetBytes();
  longText[longText.size() - 7] = 0xFF;  // the text's length
  KelGevStream textIn(longText);
  KelUnicodeString name;
  ExpectError(ReadError([&] { textIn.GetMathStreamImpl()->ReadUnicode("Name", name); }), KelGevStreamError::Truncated);
}

TEST(KelGevStream, LinkedObjectsGoAsTagsOfTheOpenFactory) {
  Thing a, b;
  OtherThing other;
  ThingLinks links;
  links.objects = {&a, &b, &other};

  KelListPtr<Thing> things;
  things.Append(&b);
  things.Append(nullptr);
  things.Append(&a);
  KelGevStream out;
  out.OpenFactoryForWrite(&links);
  out.WriteListOfLinkedObjects("List of curves tag", things);
  KelListPtr<OtherThing> others;
  others.Append(&other);
  out.WriteListOfLinkedObjects("List of surfaces tag", others);
  out.CloseFactoryForWrite();

  KelGevStream in(out.GetBytes());
  KelListPtr<Thing> read;
  read.Append(&a);  // reading appends
  ExpectError(ReadError([&] { in.ReadListOfLinkedObjects("List of curves tag", read); }), KelGevStreamError::NoFactory);
  in.OpenFactoryForRead(&links);
  in.ReadListOfLinkedObjects("List of curves tag", read);
  ASSERT_EQ(read.Size(), 4);
  EXPECT_EQ(read[2], &b);
  EXPECT_EQ(read[3], nullptr);
  EXPECT_EQ(read[4], &a);
  // A tag whose object is of another kind: nothing is appended.
  ExpectError(ReadError([&] { in.ReadListOfLinkedObjects("List of surfaces tag", read); }),
              KelGevStreamError::BadValue);
  EXPECT_EQ(read.Size(), 4);
  in.CloseFactoryForRead();

  // Sections do not nest, and a close needs an open.
  ExpectFatal([&] { in.CloseFactoryForRead(); });
  in.OpenFactoryForRead(&links);
  ExpectFatal([&] { in.OpenFactoryForRead(&links); });
}
