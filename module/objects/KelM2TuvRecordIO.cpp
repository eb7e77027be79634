/*
 * Writes and reads the child records of migration objects, and traces the steps of a replay.
 * WriteShared writes a child in full the first time and by its id afterwards; ReadShared mirrors
 * this, rebuilding the child through ReadChildRecord or finding it through FindChild. Both sides
 * handle the fields in the same order, so a change to one needs the matching change to the other.
 * A record that breaks the nesting or cannot be rebuilt throws, while a child that is not found or
 * has the wrong type is traced and answered as null.
 */
#include "KelM2TuvRecordIO.h"

#include <cstring>
#include <string>

#include "KelGevStream.h"
#include "KelGevStreamError.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvGenericHeader.h"
#include "KelM2TuvMigrObject.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTracePrint.h"
#include "KelMMMEngine.h"
#include "KelMMMObject.h"

namespace {

// Being noreturn, it lets the callers use a pointer right after the null test that leads here.
[[noreturn]] void FailRecord(const std::string& what) {
  KEL_THROW(new KelGevStreamError(KelGevStreamError::BadValue, what));
}

}  // namespace

void KelM2TuvRecordIO::WriteShared(KelGevStream& stream, KelM2TuvMigrObject* child, const char* streamedLabel,
                                   const char* idLabel) {
  KelMathStreamImpl* m = stream.GetMathStreamImpl();
  const unsigned char streamed = child->IsStreamed();
  m->WriteBoolean(streamedLabel, streamed);
  if (streamed) {
    m->WriteLong(idLabel, child->GetM2TuvObjectId());
    return;
  }
  child->Write(stream);
  // From now on, another holder of this child writes true and the id alone. The full record thus
  // stands earlier in the stream than the references to it.
  child->SetStreamed();
}

KelM2TuvMigrObject* KelM2TuvRecordIO::AsRecord(KelM2TuvObject* child) {
  // A null child also fails the cast and takes the same error path as an object of another class.
  auto record = dynamic_cast<KelM2TuvMigrObject*>(child);
  if (!record) KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvRecordIO::AsRecord : a child that is not a migration object");
  return record;
}

void KelM2TuvRecordIO::WriteRecords(KelGevStream& stream, const char* nullLabel, const char* countLabel,
                                    const KelM2TuvObjects* children) {
  KelMathStreamImpl* m = stream.GetMathStreamImpl();
  // The flag tells a missing list from an empty one: a null list writes 1 and nothing more, an
  // empty one writes 0 and then a count of 0.
  m->WriteBoolean(nullLabel, children ? 0 : 1);
  if (!children) return;
  m->WriteLong(countLabel, children->Size());
  for (int i = 1; i <= children->Size(); ++i) AsRecord((*children)[i])->Write(stream);
}

void KelM2TuvRecordIO::WriteValues(KelGevStream& stream, const char* countLabel, const char* valueLabel,
                                   const KelRawCollint& values) {
  KelMathStreamImpl* m = stream.GetMathStreamImpl();
  m->WriteLong(countLabel, values.Size());
  for (int i = 1; i <= values.Size(); ++i) m->WriteLong(valueLabel, values[i]);
}

bool KelM2TuvRecordIO::ReadBool(KelGevStream& stream, const char* label) {
  unsigned char value = 0;
  stream.GetMathStreamImpl()->ReadBoolean(label, value);
  // Any nonzero byte counts as true.
  return value != 0;
}

int KelM2TuvRecordIO::ReadCount(KelGevStream& stream, const char* label, int fieldsPerEntry) {
  int count = 0;
  stream.GetMathStreamImpl()->ReadLong(label, count);
  // The count comes from the stream, so it is checked here before a caller such as ReadValues
  // sizes a list or runs a loop by it.
  stream.GetMathStreamImpl()->CheckCount(label, count, fieldsPerEntry);
  return count;
}

void KelM2TuvRecordIO::ReadValues(KelGevStream& stream, const char* countLabel, const char* valueLabel,
                                  KelRawCollint& values) {
  const int count = ReadCount(stream, countLabel);
  // The values are gathered in a local list and handed over at the end, so a read that throws
  // halfway leaves the caller's list as it was.
  KelRawCollint read(count);
  for (int i = 0; i < count; ++i) {
    int value = 0;
    stream.GetMathStreamImpl()->ReadLong(valueLabel, value);
    read.Append(value);
  }
  values = read;
}

KelM2TuvMigrObject* KelM2TuvRecordIO::ReadChildRecord(KelGevStream& stream, KelMMMEngine* engine,
                                                      KelMMMObject* parent, int readerType, KelMMMType expected,
                                                      const char* reader, const char* word) {
  KelM2TuvGenericHeader header;
  KelM2TuvMigrObject::UnstreamMObjectHeader(stream, header);
  // Every record holds only records of types that come after its own (a body its lumps, a
  // face its surface and loops, an edge its p-curves...): a record that does not keeps to
  // it is none of the writer's, and would let a corrupted stream nest without end.
  if (header.GetType() <= readerType)
    FailRecord("a record of type " + std::to_string(header.GetType()) + " inside a " + reader);
  // The header alone decides which object is made; the body is still unread in the stream until
  // Unstream is called below.
  KelMMMObject* child = KelM2TuvMigrObject::MakeFromHeader(engine, header, parent);
  if (!child) {
    // Vertices and edge curves are written with an empty body: skipping them keeps step.
    if (header.GetType() == KelM2TuvTypeMVX || header.GetType() == KelM2TuvTypeCEC) {
      TraceUnexpected(reader, (std::string(word) + " not unstreamed").c_str());
      return nullptr;
    }
    // Without an object there is nothing to read the body with, so the next record could not be
    // reached and reading cannot go on.
    FailRecord("a record of type " + std::to_string(header.GetType()) + " that cannot be rebuilt in a " + reader);
  }
  KelM2TuvMigrObject* implementation = child->GetM2Tuv();
  if (!implementation) FailRecord(std::string("a record without implementation object in a ") + reader);
  // The body is read before the type is compared, so that even when the child is refused, the
  // stream stands behind its record and the caller can go on reading.
  implementation->Unstream(stream, engine);
  if (child->GetType() != expected) {
    TraceUnexpected(reader, (std::string("Wrong type of MObject unstreamed (") + word + ")").c_str());
    return nullptr;
  }
  return implementation;
}

KelM2TuvMigrObject* KelM2TuvRecordIO::FindChild(KelMMMEngine* engine, int id, int expectedCode, const char* reader,
                                                const char* word) {
  KelM2TuvEngine* implementation = engine ? engine->GetImplEngine() : nullptr;
  if (!implementation) {
    TraceUnexpected(reader, "Engine implementation not found");
    return nullptr;
  }
  KelM2TuvMigrObject* found = KelM2TuvEngineServices::Get().FindMObjectByID(implementation, id);
  if (!found) {
    TraceUnexpected(reader, (std::string(word) + " not found").c_str());
    return nullptr;
  }
  // An id says nothing about the type of what it finds, so an object of another type is traced and
  // refused here.
  if (found->GetM2TuvObjectTp() != expectedCode) {
    TraceUnexpected(reader, (std::string("Wrong type of MObject found (") + word + ")").c_str());
    return nullptr;
  }
  return found;
}

// The expected type comes in two codings: ReadChildRecord compares expected with the host object's
// type, and FindChild compares expectedCode with the implementation object's. The two must name
// the same type, or a child would be accepted on one path and refused on the other.
KelM2TuvMigrObject* KelM2TuvRecordIO::ReadShared(KelGevStream& stream, KelMMMEngine* engine, KelMMMObject* parent,
                                                 int readerType, const char* streamedLabel, const char* idLabel,
                                                 KelMMMType expected, int expectedCode, const char* reader,
                                                 const char* word) {
  if (!ReadBool(stream, streamedLabel))
    return ReadChildRecord(stream, engine, parent, readerType, expected, reader, word);
  const int id = KelM2TuvObject::ReadObjectId(stream, idLabel);
  return FindChild(engine, id, expectedCode, reader, word);
}

void KelM2TuvRecordIO::RecordLink(KelM2TuvMigrObject* holder, KelM2TuvMigrObject* child) {
  // The engine is the holder's, so nothing is recorded for a null holder or for one without an
  // engine.
  if (KelM2TuvEngine* engine = holder ? holder->GetEngine() : nullptr)
    KelM2TuvEngineServices::Get().RecordLink(engine, holder, child);
}

void KelM2TuvRecordIO::TraceUnexpected(const char* reader, const char* text) {
  // Without a replay trace level the text is dropped, and the null answered by the reading method
  // is the only sign of the trouble.
  if (!GetReplayTraceLevel()) return;
  // The volume's lines have always come without the leading tab.
  const char* tab = std::strcmp(reader, "KelM2TuvVolume") == 0 ? "" : "\t";
  ErrPrintf("%s%s::Unstream ERROR Unexpected unstream behaviour : %s\n", tab, reader, text);
}

KelM2TuvRecordTrace::KelM2TuvRecordTrace(const char* step, const char* what) : _step(step), _what(what) {
  if (GetReplayTraceLevel()) OutPrintf("M2Tuv_GevReplay::%s (%s)\n", _step, _what);
}

KelM2TuvRecordTrace::~KelM2TuvRecordTrace() {
  // This also runs when an exception unwinds the scope, so a step that fails still gets its END
  // line. The level is asked for again rather than remembered from the constructor.
  if (GetReplayTraceLevel()) OutPrintf("M2Tuv_GevReplay::%s (%s) END\n", _step, _what);
}
