// The object records of a body, a lump and a volume: lists of children written whole.
#include "KelGevStream.h"
#include "KelM2TuvBody.h"
#include "KelM2TuvLump.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvRecordStatistics.h"
#include "KelM2TuvRecordIO.h"
#include "KelM2TuvReplayCheck.h"
#include "KelM2TuvVolume.h"

namespace {

// Goes down one level only; each child's own override carries the reset on, from body to lump to
// volume to shell.
void ResetAll(KelM2TuvObjects* children) {
  if (!children) return;
  for (int i = 1; i <= children->Size(); ++i) KelM2TuvRecordIO::AsRecord((*children)[i])->ResetStreamBooleanFlag();
}

// A child accepted by a reader goes at the end of the list, when there is one, linked so
// that its deletion leaves the list.
auto AppendTo(KelM2TuvMigrObject* holder, KelM2TuvObjects* children) {
  // Both pointers are captured by value, so the function stays usable after AppendTo has returned,
  // as when it is handed to ReadRecords. Without a list the child is neither kept nor linked.
  return [holder, children](KelM2TuvMigrObject* child) {
    if (!children) return;
    children->Append(child);
    KelM2TuvRecordIO::RecordLink(holder, child);
  };
}

// The counts of each child of a body, lump or volume.
void AddStatistics(const KelM2TuvObjects* children, int& faces, int& edges) {
  // Adds to the counters and never clears them, so the starting values are the caller's business
  // and several lists can be summed into the same pair.
  for (int i = 1; children && i <= children->Size(); ++i)
    KelM2TuvAddRecordStatistics(KelM2TuvRecordIO::AsRecord((*children)[i]), faces, edges);
}

}  // namespace

// The layout is three null flags, then the lumps, the wires and the shells. Unstream reads in this
// same order, which differs from the order of migration (lumps, shells, wires); a change on one
// side needs the same change on the other.
void KelM2TuvBody::Stream(KelGevStream& stream) {
  const KelM2TuvRecordTrace trace("Stream", "Body");
  KelMathStreamImpl* m = stream.GetMathStreamImpl();
  // The flag tells that the list is missing: 1 for a null list, 0 for one that exists, even when
  // it is empty.
  m->WriteBoolean("Null lumps", _lumps ? 0 : 1);
  m->WriteBoolean("Null wires", _wires ? 0 : 1);
  m->WriteBoolean("Null shells", _shells ? 0 : 1);
  auto records = [&](const char* countLabel, const KelM2TuvObjects* children) {
    // A null list writes no count at all, matching the early return in Unstream. An existing empty
    // list writes a count of 0 and no record.
    if (!children) return;
    m->WriteLong(countLabel, children->Size());
    for (int i = 1; i <= children->Size(); ++i) KelM2TuvRecordIO::AsRecord((*children)[i])->Write(stream);
  };
  records("Number of lumps", _lumps);
  records("Number of wires", _wires);
  records("Number of shells", _shells);
}

// Children are appended to the lists the constructor made and nothing is cleared first, so the
// body is expected to be empty when it is read.
void KelM2TuvBody::Unstream(KelGevStream& stream, KelMMMEngine* engine) {
  const KelM2TuvRecordTrace trace("Unstream", "Body");
  const bool nullLumps = KelM2TuvRecordIO::ReadBool(stream, "Null lumps");
  const bool nullWires = KelM2TuvRecordIO::ReadBool(stream, "Null wires");
  const bool nullShells = KelM2TuvRecordIO::ReadBool(stream, "Null shells");
  auto records = [&](bool null, const char* countLabel, KelMMMType expected, const char* word,
                     KelM2TuvObjects* children) {
    if (null) return;
    const int count = KelM2TuvRecordIO::ReadCount(stream, countLabel, 3);
    // The count is of records in the stream, not of children kept: a record that yields no child
    // still uses up one turn, so the list may end shorter than the count.
    for (int i = 0; i < count; ++i)
      if (KelM2TuvMigrObject* child =
              KelM2TuvRecordIO::ReadChildRecord(stream, engine, nullptr, KelM2TuvTypeMBO, expected, "KelM2TuvBody", word))
        AppendTo(this, children)(child);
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
  // One call writes flag, count and records of a single list. The body cannot use it because its
  // three flags stand together ahead of the first count.
  KelM2TuvRecordIO::WriteRecords(stream, "Null volumes", "Number of volumes", _volumes);
}

void KelM2TuvLump::Unstream(KelGevStream& stream, KelMMMEngine* engine) {
  const KelM2TuvRecordTrace trace("Unstream", "Lump");
  // The reader passes each accepted volume to the function from AppendTo, which puts it in the
  // list and links it to this lump.
  KelM2TuvRecordIO::ReadRecords(stream, engine, KelM2TuvTypeMLU, "Null volumes", "Number of volumes", KelMMMVolumeType, "KelM2TuvLump",
                                "Volume", AppendTo(this, _volumes));
}

void KelM2TuvLump::ResetStreamBooleanFlag() { ResetAll(_volumes); }

void KelM2TuvVolume::Stream(KelGevStream& stream) {
  const KelM2TuvRecordTrace trace("Stream", "Volume");
  KelM2TuvRecordIO::WriteRecords(stream, "Null shells", "Number of shells", _shells);
}

void KelM2TuvVolume::Unstream(KelGevStream& stream, KelMMMEngine* engine) {
  const KelM2TuvRecordTrace trace("Unstream", "Volume");
  KelM2TuvRecordIO::ReadRecords(stream, engine, KelM2TuvTypeMVO, "Null shells", "Number of shells", KelMMMShellType, "KelM2TuvVolume",
                                "Shell", AppendTo(this, _shells));
}

void KelM2TuvVolume::ResetStreamBooleanFlag() { ResetAll(_shells); }

int KelM2TuvBody::CheckMObject() {
  const KelM2TuvRecordTrace trace("CheckMObject", "Body");
  // Each kind is checked in a statement of its own. Joined in one && expression, a bad lump would
  // leave the wires and shells unchecked and their verdicts below without a value.
  const int lumps = KelM2TuvReplayCheck::CheckAll(_lumps);
  const int wires = KelM2TuvReplayCheck::CheckAll(_wires);
  const int shells = KelM2TuvReplayCheck::CheckAll(_shells);
  // The sum decides, so one kind of child is enough: a body with three wires and nothing else
  // gives 0 + 3 + 0 and is not empty.
  const bool empty = KelM2TuvReplayCheck::Count(_lumps) + KelM2TuvReplayCheck::Count(_wires) +
                         KelM2TuvReplayCheck::Count(_shells) == 0;
  const int valid = !empty && lumps && wires && shells;
  // An empty body gets a reason of its own, so that it can be told from a body with an invalid
  // child.
  KelM2TuvReplayCheck::Verdict(*this, "isValidBody", valid, empty ? "MBody.EmptyLumpsShellsWires" : "MBody.");
  KelM2TuvReplayCheck::KindVerdict("isValidLump", lumps);
  KelM2TuvReplayCheck::KindVerdict("isValidWire", wires);
  KelM2TuvReplayCheck::KindVerdict("isValidShell", shells);
  return valid;
}

void KelM2TuvBody::GetGevGeometry(KelListPtrKelGeometry& geometries) {
  const KelM2TuvRecordTrace trace("GetGevGeometry", "Body");
  KelM2TuvReplayCheck::AppendGeometry(_lumps, geometries);
  KelM2TuvReplayCheck::AppendGeometry(_wires, geometries);
  KelM2TuvReplayCheck::AppendGeometry(_shells, geometries);
}

// The totals build up through the children: a lump adds those of its volumes, and a volume those
// of its shells.
void KelM2TuvBody::GetMObjectStatistics(int& faces, int& edges) {
  const KelM2TuvRecordTrace trace("GetMObjectStatistics", "Body");
  AddStatistics(_lumps, faces, edges);
  AddStatistics(_wires, faces, edges);
  AddStatistics(_shells, faces, edges);
}

int KelM2TuvLump::CheckMObject() {
  const KelM2TuvRecordTrace trace("CheckMObject", "Lump");
  const int volumes = KelM2TuvReplayCheck::CheckAll(_volumes);
  const bool empty = KelM2TuvReplayCheck::Count(_volumes) == 0;
  // Emptiness is tested apart, so a lump without volumes is invalid whatever CheckAll answers for
  // an empty list.
  const int valid = !empty && volumes;
  KelM2TuvReplayCheck::Verdict(*this, "isValidLump", valid, empty ? "MLump.EmptyVolumes" : "MLump");
  KelM2TuvReplayCheck::KindVerdict("isValidVolume", volumes);
  return valid;
}

void KelM2TuvLump::GetGevGeometry(KelListPtrKelGeometry& geometries) {
  const KelM2TuvRecordTrace trace("GetGevGeometry", "Lump");
  KelM2TuvReplayCheck::AppendGeometry(_volumes, geometries);
}

void KelM2TuvLump::GetMObjectStatistics(int& faces, int& edges) {
  const KelM2TuvRecordTrace trace("GetMObjectStatistics", "Lump");
  AddStatistics(_volumes, faces, edges);
}

int KelM2TuvVolume::CheckMObject() {
  const KelM2TuvRecordTrace trace("CheckMObject", "Volume");
  const int shells = KelM2TuvReplayCheck::CheckAll(_shells);
  const bool empty = KelM2TuvReplayCheck::Count(_shells) == 0;
  // Same rule as for a lump: at least one shell, and every shell valid.
  const int valid = !empty && shells;
  KelM2TuvReplayCheck::Verdict(*this, "isValidVolume", valid, empty ? "MVolume.EmptyShells" : "MVolume.");
  KelM2TuvReplayCheck::KindVerdict("isValidShell", shells);
  return valid;
}

void KelM2TuvVolume::GetGevGeometry(KelListPtrKelGeometry& geometries) {
  const KelM2TuvRecordTrace trace("GetGevGeometry", "Volume");
  KelM2TuvReplayCheck::AppendGeometry(_shells, geometries);
}

void KelM2TuvVolume::GetMObjectStatistics(int& faces, int& edges) {
  const KelM2TuvRecordTrace trace("GetMObjectStatistics", "Volume");
  AddStatistics(_shells, faces, edges);
}
