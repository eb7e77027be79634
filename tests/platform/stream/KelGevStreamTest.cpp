/*
 * Checks that KelGevStream gives back what was written and answers bad input with a
 * KelGevStreamError. Each test writes to one stream, passes its bytes to a second one, sometimes
 * after altering them, and reads there, so writer and reader share nothing but bytes. Thing,
 * OtherThing and ThingLinks supply a small object family for the linked lists, whose definitions
 * travel in the stream between the opening and closing of a factory section. ReadError,
 * ExpectError and ExpectFatal turn thrown error pointers into test results.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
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
    // An error of another class is flushed here and comes back as null, so ExpectError reports it
    // as no stream error. A stream error is returned unflushed, and ExpectError flushes it.
    if (!streamError) error->Flush();
    return streamError;
  }
  return nullptr;
}

void ExpectError(KelGevStreamError* error, const char* msgId) {
  // A failed ASSERT leaves this helper only, not the calling test; it keeps the lines below from
  // using a null pointer.
  ASSERT_NE(error, nullptr);
  EXPECT_STREQ(error->GetMsgId(), msgId) << error->GetText();
  error->Flush();
}

// Fails both when work returns normally and when it throws a KelError that is not a
// KelSysFatalError.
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

class Thing : public KelBaseUnknown {
 public:
  explicit Thing(int v = 0) : value(v) {}
  int value;
};
// Adds no data; it exists so that a list of the derived class can be told from a list of Thing
// when it is read.
class OtherThing : public Thing {
 public:
  using Thing::Thing;
};

// A factory of things whose definition is their value; a negative value cannot be written.
// Things read back are made here and live as long as the factory.
class ThingLinks : public KelGevStreamLinks {
 public:
  // Growing the vector moves the unique_ptrs and not the things, so pointers already handed out
  // stay valid. Its size tells how many definitions were read.
  std::vector<std::unique_ptr<Thing>> made;
  double GetLinkResolution() const override { return 0.001; }
  // Refuses a negative value by throwing; otherwise answers null, as a Thing refers to no other
  // object.
  const KelBaseUnknown* GetLinkPrerequisite(const KelBaseUnknown* object) override {
    if (static_cast<const Thing*>(object)->value < 0) KEL_THROW(new KelGevStreamError(KelGevStreamError::BadValue, "negative"));
    return nullptr;
  }
  void WriteLinkDefinition(KelGevStream& stream, const KelBaseUnknown* object) override {
    stream.GetMathStreamImpl()->WriteBoolean("Other", dynamic_cast<const OtherThing*>(object) != nullptr);
    stream.GetMathStreamImpl()->WriteLong("Thing value", static_cast<const Thing*>(object)->value);
  }
  // Reads the two fields in the order WriteLinkDefinition wrote them; the flag decides which class
  // is made.
  KelBaseUnknown* ReadLinkDefinition(KelGevStream& stream) override {
    unsigned char other = 0;
    int value = 0;
    stream.GetMathStreamImpl()->ReadBoolean("Other", other);
    stream.GetMathStreamImpl()->ReadLong("Thing value", value);
    made.push_back(other ? std::make_unique<OtherThing>(value) : std::make_unique<Thing>(value));
    return made.back().get();
  }
};
}  // namespace

// Uses values at the edge of their types, such as the lowest short and int and the highest 64-bit
// number, so a lost sign or a narrowed field shows. The name holds two-byte UTF-8 characters, and
// one text is empty.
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
  // The starting values differ from the expected ones, so a read that leaves its variable alone is
  // noticed.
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
  // The label asked for has a trailing blank that the written one lacks; the read still succeeds,
  // and GetLastReadLabel gives the label from the stream.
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
  // The boolean was the last field, so one more read runs out of bytes.
  ExpectError(ReadError([&] { r->ReadBoolean("Null shells", flag); }), KelGevStreamError::Truncated);
}

TEST(KelGevStream, AMalformedStreamIsAnErrorNeverACrash) {
  KelGevStream out;
  out.GetMathStreamImpl()->WriteULONG64("Object key", 12345);
  std::vector<unsigned char> bytes = out.GetBytes();

  // Cut anywhere inside the field.
  for (size_t keep = 0; keep < bytes.size(); ++keep) {
    // Names the cut length in a failure message. The lengths run from 0, an empty stream, to one
    // byte short of the whole field.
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
  ASSERT_FALSE(badBoolean.empty());
  // The value is the last byte of the field, so this changes the boolean and leaves its kind and
  // label intact.
  badBoolean.back() = 2;
  unsigned char flag = 0;
  KelGevStream badIn(badBoolean);
  ExpectError(ReadError([&] { badIn.GetMathStreamImpl()->ReadBoolean("Face streamed", flag); }),
              KelGevStreamError::BadValue);

  KelGevStream lists;
  lists.GetMathStreamImpl()->WriteTags("tags", KelRawCollVal<unsigned int>());
  std::vector<unsigned char> hugeCount = lists.GetBytes();
  // An empty tag list ends with its four-byte count. Filling it with 0xFF claims far more tags
  // than the stream holds, and the reader has to refuse without appending any.
  for (size_t i = hugeCount.size() - 4; i < hugeCount.size(); ++i) hugeCount[i] = 0xFF;
  KelGevStream hugeIn(hugeCount);
  KelRawCollVal<unsigned int> tags;
  ExpectError(ReadError([&] { hugeIn.GetMathStreamImpl()->ReadTags("tags", tags); }), KelGevStreamError::Truncated);
  EXPECT_EQ(tags.Size(), 0);

  KelGevStream texts;
  texts.GetMathStreamImpl()->WriteUnicode("Name", KelUnicodeString("abc"));
  std::vector<unsigned char> longText = texts.GetBytes();
  // The last seven bytes are four for the length and three for "abc"; the changed length asks for
  // more than the three bytes left.
  longText[longText.size() - 7] = 0xFF;  // the text's length
  KelGevStream textIn(longText);
  KelUnicodeString name;
  ExpectError(ReadError([&] { textIn.GetMathStreamImpl()->ReadUnicode("Name", name); }), KelGevStreamError::Truncated);
}

// Follows linked objects through one section: repeated references, a null, a refused list, a
// second class and a later list that refers back to an earlier definition. The checks on
// made.size() show when a definition was read and when a known object was used again.
TEST(KelGevStream, LinkedObjectsAreDefinedOnceInTheStreamAndReadInAnotherFactory) {
  Thing a(11), b(22), bad(-1);
  OtherThing other(33);
  ThingLinks writer;

  KelListPtr<Thing> things;
  things.Append(&b);
  things.Append(nullptr);
  things.Append(&a);
  things.Append(&b);
  KelGevStream out;
  int section = 0, version = 0;
  out.OpenFactoryForWrite(&writer, section, version);
  EXPECT_EQ(section, 1);
  out.WriteListOfLinkedObjects("List of curves tag", things);
  // An object the factory refuses leaves nothing behind, and the definitions go on.
  const size_t before = out.GetBytes().size();
  KelListPtr<Thing> refused;
  refused.Append(&other);
  refused.Append(&bad);
  // The first object, other, is acceptable and the second is not, so the byte count below also
  // shows that nothing of other was kept. The next list can then define it properly.
  ExpectError(ReadError([&] { out.WriteListOfLinkedObjects("List of curves tag", refused); }), KelGevStreamError::BadValue);
  EXPECT_EQ(out.GetBytes().size(), before);
  KelListPtr<OtherThing> others;
  others.Append(&other);
  out.WriteListOfLinkedObjects("List of surfaces tag", others);
  KelListPtr<Thing> again;
  again.Append(&a);
  // The thing a already has its definition from the first list, so this list needs only a
  // reference.
  out.WriteListOfLinkedObjects("List of curves tag", again);
  out.CloseFactoryForWrite(section, version);

  ThingLinks reader;
  KelGevStream in(out.GetBytes());
  KelListPtr<Thing> read;
  Thing first;
  read.Append(&first);  // reading appends
  // Fails for want of an open section and has to leave the position alone, as the opening that
  // follows reads from the same place.
  ExpectError(ReadError([&] { in.ReadListOfLinkedObjects("List of curves tag", read); }), KelGevStreamError::NoFactory);
  int rsection = 0, rversion = 0;
  in.OpenFactoryForRead(&reader, rsection, rversion);
  in.ReadListOfLinkedObjects("List of curves tag", read);
  EXPECT_DOUBLE_EQ(in.GetRecordedResolution(), 0.001);
  // One item was there before and four were read: b, null, a and b again, at positions 2 to 5.
  ASSERT_EQ(read.Size(), 5);
  EXPECT_EQ(read[2]->value, 22);
  EXPECT_EQ(read[3], nullptr);
  EXPECT_EQ(read[4]->value, 11);
  EXPECT_EQ(read[5], read[2]);  // one object for every reference
  // Three references that are not null, but two definitions: 22 and 11.
  EXPECT_EQ(reader.made.size(), 2u);
  // The other kind read as things passes; read as another kind it would not.
  KelListPtr<OtherThing> readOthers;
  in.ReadListOfLinkedObjects("List of surfaces tag", readOthers);
  ASSERT_EQ(readOthers.Size(), 1);
  EXPECT_EQ(readOthers[1]->value, 33);
  KelListPtr<OtherThing> wrongKind;
  // The list holds a, a plain Thing, which cannot stand in a list of OtherThing. The list stays
  // empty, and made stays at 3, since a was already known.
  ExpectError(ReadError([&] { in.ReadListOfLinkedObjects("List of curves tag", wrongKind); }), KelGevStreamError::BadValue);
  EXPECT_EQ(wrongKind.Size(), 0);
  EXPECT_EQ(reader.made.size(), 3u);
  in.CloseFactoryForRead(rsection, rversion);

  // Sections do not nest, a close needs its own open, and the section is its own.
  ExpectFatal([&] { in.CloseFactoryForRead(rsection, rversion); });
  KelGevStream fresh;
  fresh.OpenFactoryForWrite(&writer, section, version);
  ExpectFatal([&] { fresh.OpenFactoryForWrite(&writer, section, version); });
  // Closing needs the number that the opening gave; one more than that is refused.
  ExpectFatal([&] { fresh.CloseFactoryForWrite(section + 1, version); });
  ExpectFatal([&] { fresh.CloseFactoryForRead(section, version); });
}

TEST(KelGevStream, ReferencesToUndefinedGeometryAndForeignSectionsAreRefused) {
  Thing a(1);
  ThingLinks links;
  KelGevStream out;
  int section = 0, version = 0;
  out.OpenFactoryForWrite(&links, section, version);
  KelListPtr<Thing> things;
  things.Append(&a);
  out.WriteListOfLinkedObjects("List of curves tag", things);
  out.CloseFactoryForWrite(section, version);
  std::vector<unsigned char> bytes = out.GetBytes();
  // The tag is the last four bytes of the stream, as closing the section adds none. One object was
  // defined, so tag 2 refers to nothing.
  bytes[bytes.size() - 4] = 2;  // the tag of a second definition that was never written
  KelGevStream in(bytes);
  in.OpenFactoryForRead(&links, section, version);
  KelListPtr<Thing> read;
  ExpectError(ReadError([&] { in.ReadListOfLinkedObjects("List of curves tag", read); }), KelGevStreamError::BadValue);
  EXPECT_EQ(read.Size(), 0);

  // A section opening of another version.
  std::vector<unsigned char> other = out.GetBytes();
  // One byte, four bytes and the 15 characters of the label come before the value, so index 20 is
  // the value's first byte.
  other[1 + 4 + std::string("Factory section").size()] = 9;
  KelGevStream otherIn(other);
  ExpectError(ReadError([&] { otherIn.OpenFactoryForRead(&links, section, version); }), KelGevStreamError::BadValue);
}
