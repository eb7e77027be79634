// The object records of a body, a lump and a volume: lists of children written whole.
#include "KelGevStream.h"
#include "KelM2TuvBody.h"
#include "KelM2TuvLump.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvRecordIO.h"
#include "KelM2TuvVolume.h"

namespace {

void ResetAll(KelM2TuvObjects* children) {
  if (!children) return;
  for (int i = 1; i <= children->Size(); ++i) KelM2TuvRecordIO::AsRecord((*children)[i])->ResetStreamBooleanFlag();
}

// A child accepted by a reader goes at the end of the list, when there is one.
auto AppendTo(KelM2TuvObjects* children) {
  return [children](KelM2TuvMigrObject* child) {
    if (children) children->Append(child);
  };
}

}  // namespace

void KelM2TuvBody::Stream(KelGevStream& stream) {
  const KelM2TuvRecordTrace trace("Stream", "Body");
  KelMathStreamImpl* m = stream.GetMathStreamImpl();
  m->WriteBoolean("Null lumps", _lumps ? 0 : 1);
  m->WriteBoolean("Null wires", _wires ? 0 : 1);
  m->WriteBoolean("Null shells", _shells ? 0 : 1);
  auto records = [&](const char* countLabel, const KelM2TuvObjects* children) {
    if (!children) return;
    m->WriteLong(countLabel, children->Size());
    for (int i = 1; i <= children->Size(); ++i) KelM2TuvRecordIO::AsRecord((*children)[i])->Write(stream);
  };
  records("Number of lumps", _lumps);
  records("Number of wires", _wires);
  records("Number of shells", _shells);
}

void KelM2TuvBody::Unstream(KelGevStream& stream, KelMMMEngine* engine) {
  const KelM2TuvRecordTrace trace("Unstream", "Body");
  const bool nullLumps = KelM2TuvRecordIO::ReadBool(stream, "Null lumps");
  const bool nullWires = KelM2TuvRecordIO::ReadBool(stream, "Null wires");
  const bool nullShells = KelM2TuvRecordIO::ReadBool(stream, "Null shells");
  auto records = [&](bool null, const char* countLabel, KelMMMType expected, const char* word,
                     KelM2TuvObjects* children) {
    if (null) return;
    const int count = KelM2TuvRecordIO::ReadCount(stream, countLabel, 3);
    for (int i = 0; i < count; ++i)
      if (KelM2TuvMigrObject* child =
              KelM2TuvRecordIO::ReadChildRecord(stream, engine, nullptr, KelM2TuvTypeMBO, expected, "KelM2TuvBody", word))
        AppendTo(children)(child);
  };
  // The lump count has always been read under this label, with its trailing blank.
  records(nullLumps, "Number of lumps ", KelMMMLumpType, "Lump", _lumps);
  records(nullWires, "Number of wires", KelMMMWireType, "Wire", _wires);
  records(nullShells, "Number of shells", KelMMMShellType, "Shell", _shells);
}

void KelM2TuvBody::ResetStreamBooleanFlag() {
  ResetAll(_lumps);
  ResetAll(_wires);
  ResetAll(_shells);
}

void KelM2TuvLump::Stream(KelGevStream& stream) {
  const KelM2TuvRecordTrace trace("Stream", "Lump");
  KelM2TuvRecordIO::WriteRecords(stream, "Null volumes", "Number of volumes", _volumes);
}

void KelM2TuvLump::Unstream(KelGevStream& stream, KelMMMEngine* engine) {
  const KelM2TuvRecordTrace trace("Unstream", "Lump");
  KelM2TuvRecordIO::ReadRecords(stream, engine, KelM2TuvTypeMLU, "Null volumes", "Number of volumes", KelMMMVolumeType, "KelM2TuvLump",
                                "Volume", AppendTo(_volumes));
}

void KelM2TuvLump::ResetStreamBooleanFlag() { ResetAll(_volumes); }

void KelM2TuvVolume::Stream(KelGevStream& stream) {
  const KelM2TuvRecordTrace trace("Stream", "Volume");
  KelM2TuvRecordIO::WriteRecords(stream, "Null shells", "Number of shells", _shells);
}

void KelM2TuvVolume::Unstream(KelGevStream& stream, KelMMMEngine* engine) {
  const KelM2TuvRecordTrace trace("Unstream", "Volume");
  KelM2TuvRecordIO::ReadRecords(stream, engine, KelM2TuvTypeMVO, "Null shells", "Number of shells", KelMMMShellType, "KelM2TuvVolume",
                                "Shell", AppendTo(_shells));
}

void KelM2TuvVolume::ResetStreamBooleanFlag() { ResetAll(_shells); }
