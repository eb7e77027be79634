// Where a v-edge lies on the patch grid of each M face: its side records and its seam status.
#include "KelGeoFactory.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvFaceServices.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvPatchService.h"
#include "KelM2TuvSurfUtility.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTraceText.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVars.h"
#include "KelNullTrap.h"
#include "KelPCurve.h"
#include "KelSurface.h"
#include "KelTolerance.h"
#include "KelUnicodeString.h"
#include "KelXlatorTextBuilders.h"

#include <cmath>

namespace {

// A record is empty when its start param carries no patch. Whether it has a p-curve is not asked,
// so this test and the GetPCurve tests further down are two separate questions.
bool IsEmpty(const KelM2TuvPatchSideRecord& record) { return record.GetPP0().GetPatch() == nullptr; }

// The seam of a face: its surface closes on itself, or the two patches are pieces of one host
// surface that is not a cylinder (a cylinder's two pieces meet only along a true seam, which
// its closure already tells).
bool SurfaceCanHoldSeam(const KelM2TuvFace* face, KelM2TuvPatch* const patches[2], int n) {
  KelM2TuvFaceServices& faces = KelM2TuvFaceServices::Get();
  // Closure is tested before the patch count, so a closed face passes with one patch or none.
  // ComputeUVSeamStatus relies on this for its one-patch case.
  if (faces.IsSurfaceClosedOn(face, KelIsoParamU) || faces.IsSurfaceClosedOn(face, KelIsoParamV)) return true;
  if (n != 2 || !patches[0] || !patches[1]) return false;
  const KelSurface* surface = patches[0]->GetSurface();
  // Host surfaces are compared by address: two separate surface objects of the same shape do not
  // count as one host.
  return surface && surface == patches[1]->GetSurface() && surface->GetTypeId() != KelCylinderTypeCode;
}

// The distance stays squared, which ranks candidates just as well: (0,0) against (3,4) gives 25,
// not 5.
double SquareUVDistance(const KelM2TuvPatchParam& a, const KelM2TuvPatchParam& b) {
  return a.GetSurParamRaw().SquareDistanceTo(b.GetSurParamRaw());
}

}  // namespace

// Record 0 takes any computed side; record 1 only a side other than record 0's, so that the
// two records of one face never say the same thing twice.
void KelM2TuvVEdge::AddSideRecord(KelM2TuvFace* face, const KelM2TuvPatchSideRecord& record) {
  // A face without a link, or one whose two records are already filled, drops the new record
  // silently; the caller gets no sign of it.
  KelM2TuvVEdgeFaceLink* link = LinkOf(face);
  if (!link) return;
  if (IsEmpty(link->records[0]) && record.GetSide() != 5) {
    link->records[0] = record;
  } else if (IsEmpty(link->records[1]) && record.GetSide() != link->records[0].GetSide()) {
    link->records[1] = record;
  }
}

namespace {

// The side every record starts from: 4 skips the side test where no side can matter (an open
// one-patch face whose loop has enough v-edges to close without a border), 5 computes it.
int StartingSide(KelM2TuvFace* face, KelM2TuvPatch* const patches[2], int n) {
  KelM2TuvFaceServices& faces = KelM2TuvFaceServices::Get();
  // The global switch wins over every other test, even over a null face, which the next line would
  // answer with 4.
  if (KelM2TuvVars::KelM2Tuvforceuvside) return 5;
  if (!face) return 4;
  if (SurfaceCanHoldSeam(face, patches, n)) return 5;
  const KelM2TuvPatchService* service = faces.GetPatchService(face);
  // More than one patch in either direction means there are borders between patches, so the side
  // matters whatever the loops look like.
  if (service && (service->GetNu() > 1 || service->GetNv() > 1)) return 5;
  if (faces.GetNbLoop(face) != 1) return 4;
  const KelM2TuvLoop* loop = faces.GetLoop(face, 1);
  // More than two edges settle the answer without counting v-edges. Loops and edges are numbered
  // from 1 here, unlike the records.
  if (!loop || loop->GetNbEdges() > 2) return 4;
  int vedges = 0;
  for (int i = 1; i <= loop->GetNbEdges(); ++i)
    if (const KelM2TuvEdge* edge = loop->GetMED_ind(i)) vedges += edge->GetVEdgesSize();
  // Two edges of one v-edge each give 2, so the side is computed; a single edge cut into three
  // v-edges gives 3 and skips the test.
  return vedges < 3 ? 5 : 4;
}

}  // namespace

// Fills the face's records first and its seam status last, because ComputeUVSeamStatus reads the
// patches and sides just stored. One given record is enough to replace the whole computation from
// the edge curve, and a given seam value likewise replaces the computed one.
void KelM2TuvVEdge::SetUVData(KelM2TuvFace* face, const KelM2TuvPatchSideRecord* given[2],
                              const unsigned char* seam) {
  // This has to come first: AddSideRecord and the fill loop below both store nothing when LinkOf
  // finds no link for the face.
  AllocateAChain(face);
  if (given && (given[0] || given[1])) {
    for (int k = 0; k < 2; ++k)
      if (given[k]) AddSideRecord(face, *given[k]);
  } else {
    KelM2TuvPatch* patches[2] = {nullptr, nullptr};
    KelPCurve* pcurves[2] = {nullptr, nullptr};
    const int n = GetPatchFromEdgeCurve(face, patches, pcurves);
    const int side = StartingSide(face, patches, n);
    KelM2TuvVEdgeFaceLink* link = LinkOf(face);
    for (int k = 0; k < n && link; ++k) FillSideRecord(face, patches[k], pcurves[k], &side, link->records[k]);
  }
  if (seam)
    SetUVSeamStatus(face, seam);
  else
    ComputeUVSeamStatus(face);
}

// A face without a link does not give null: the first link's record comes back instead, so a
// caller that needs this very face must make sure it is linked. Null means no links at all, or an
// index other than 0 and 1.
KelM2TuvPatchSideRecord* KelM2TuvVEdge::GetSideRecord(KelM2TuvFace* face, int index) {
  if (_links.empty() || index < 0 || index > 1) return nullptr;
  KelM2TuvVEdgeFaceLink* link = LinkOf(face);
  if (!link) link = &_links.front();
  return &link->records[index];
}

// Excluded records count too. Each patch keeps its record's place, so the array may hold a null
// before a patch: with only record 1 filled, the result is 1 and the patch is in patches[1].
// Without a link the array is left untouched.
int KelM2TuvVEdge::GetUVPatches(KelM2TuvFace* face, KelM2TuvPatch** patches) const {
  const KelM2TuvVEdgeFaceLink* link = LinkOf(face);
  if (!link) return 0;
  int n = 0;
  for (int k = 0; k < 2; ++k) {
    KelM2TuvPatch* patch = link->records[k].GetPP0().GetPatch();
    if (patches) patches[k] = patch;
    if (patch) ++n;
  }
  return n;
}

// Unlike GetUVPatches, this packs the patches at the front, and indexes leads back to the records.
// If record 0 is excluded and record 1 lies on another patch, the result is 1, with that patch in
// patches[0] and indexes[0] equal to 1. Both arrays need room for two.
int KelM2TuvVEdge::GetUVPatchesWithoutEXC(KelM2TuvFace* face, KelM2TuvPatch** patches, int* indexes) const {
  const KelM2TuvVEdgeFaceLink* link = patches ? LinkOf(face) : nullptr;
  if (!link) return 0;
  int n = 0;
  for (int k = 0; k < 2; ++k) {
    KelM2TuvPatch* patch = link->records[k].GetPP0().GetPatch();
    // Exclusion is asked per patch, not per record: when both records lie on one patch and one of
    // them is excluded, both are skipped.
    if (!patch || IsEXCOnPatch(patch, face)) continue;
    patches[n] = patch;
    if (indexes) indexes[n] = k;
    ++n;
  }
  return n;
}

bool KelM2TuvVEdge::IsOnUVPatch(const KelM2TuvPatch* patch, KelM2TuvFace* face) const {
  if (!patch) return false;
  KelM2TuvPatch* patches[2] = {nullptr, nullptr};
  const int n = GetUVPatchesWithoutEXC(face, patches);
  for (int k = 0; k < n; ++k)
    if (patches[k] == patch) return true;
  return false;
}

// Steps through the records on a patch: a null previous gives the first, the first gives the
// second, and anything else ends the walk with null. The list is rebuilt on each call, so
// excluding the patch between two calls also ends the walk.
KelM2TuvPatchSideRecord* KelM2TuvVEdge::GetNextSideRecordOnPatch(KelM2TuvFace* face,
                                                                 const KelM2TuvPatchSideRecord* previous,
                                                                 const KelM2TuvPatch* patch) {
  KelM2TuvPatchSideRecord* records[2] = {nullptr, nullptr};
  const int n = GetSideRecordsOnPatch(face, patch, records);
  if (!previous) return n > 0 ? records[0] : nullptr;
  for (int k = 0; k + 1 < n; ++k)
    if (records[k] == previous) return records[k + 1];
  return nullptr;
}

int KelM2TuvVEdge::GetSideRecordsOnPatch(KelM2TuvFace* face, const KelM2TuvPatch* patch,
                                         KelM2TuvPatchSideRecord** records) {
  KelM2TuvVEdgeFaceLink* link = LinkOf(face);
  if (!link) return 0;
  int n = 0;
  // A null patch asks for the records of the whole face. They are chosen by p-curve and exclusion
  // is not tested, so excluded records can be among them.
  if (!patch) {
    for (KelM2TuvPatchSideRecord& record : link->records)
      if (record.GetPCurve()) records[n++] = &record;
    return n;
  }
  if (IsEXCOnPatch(patch, face)) return 0;
  for (KelM2TuvPatchSideRecord& record : link->records)
    if (record.GetPP0().GetPatch() == patch) records[n++] = &record;
  return n;
}

// Picks the one record that stands for the v-edge on the patch. Two candidates go to the matter
// side test only when the face's seam flag is set; otherwise record order decides, so the flag
// must be up to date before this call.
KelM2TuvPatchSideRecord* KelM2TuvVEdge::GetSideRecordOnPatch(KelM2TuvFace* face, KelM2TuvPatch* patch) {
  if (!patch && KelM2TuvVars::KelM2TuvNoNearestPCurve == 0) return nullptr;
  KelM2TuvPatchSideRecord* records[2] = {nullptr, nullptr};
  const int n = GetSideRecordsOnPatch(face, patch, records);
  if (n == 2 && IsOnSeamInMFace(face)) return GetPatchCurveOnSeam(records[0], records[1], face);
  return n > 0 ? records[0] : nullptr;
}

// The params are copied in the record's own order, PP0 to start and PP1 to end, with no regard to
// orientation. A patch without a usable record ends in the null trap of CopyEndPatchParams, not in
// a null result.
KelM2TuvPatchSideRecord* KelM2TuvVEdge::GetEndPatchParams(KelM2TuvFace* face, KelM2TuvPatch* patch,
                                                          KelM2TuvPatchParam& start, KelM2TuvPatchParam& end) {
  if (!patch && KelM2TuvVars::KelM2TuvNoNearestPCurve == 0) KelGevnull(__FILE__, __LINE__);
  KelM2TuvPatchSideRecord* record = GetSideRecordOnPatch(face, patch);
  CopyEndPatchParams(record, start, end);
  return record;
}

void KelM2TuvVEdge::CopyEndPatchParams(const KelM2TuvPatchSideRecord* record, KelM2TuvPatchParam& start,
                                       KelM2TuvPatchParam& end) {
  KEL_NULLTRAP(record);
  start = record->GetPP0();
  end = record->GetPP1();
}

// Two records nearer to each other than the length tolerance cannot be told apart: the flag
// says the choice was a guess.
KelM2TuvPatchSideRecord* KelM2TuvVEdge::SelectNearestSideRecord(KelM2TuvPatchSideRecord** records, int count,
                                                                int orientation, const KelM2TuvPatchParam* start,
                                                                const KelM2TuvPatchParam* end,
                                                                int& ambiguous) const {
  // The flag starts at 1, so a list with no usable record returns null and still reports that
  // nothing was settled.
  ambiguous = 1;
  KEL_NULLTRAP(records);
  const KelGeoFactory* factory = GetFactory();
  const double tolerance = (factory ? factory->GetTolerance() : KelGetDefaultTolerance()).GetResolution();
  KelM2TuvPatchSideRecord* best = nullptr;
  double bestDistance = 0.0;
  for (int k = 0; k < count; ++k) {
    KelM2TuvPatchSideRecord* record = records[k];
    if (!record || !record->GetPCurve()) continue;
    // An orientation below 1 swaps the record's ends before measuring. Take start (0,0), end (1,0)
    // and a record running from (0,0) to (1,0): orientation 1 gives 0, orientation -1 gives 1 + 1
    // = 2.
    const KelM2TuvPatchParam& recordStart = orientation >= 1 ? record->GetPP0() : record->GetPP1();
    const KelM2TuvPatchParam& recordEnd = orientation >= 1 ? record->GetPP1() : record->GetPP0();
    double distance = 0.0;
    if (start) distance += SquareUVDistance(*start, recordStart);
    if (end) distance += SquareUVDistance(*end, recordEnd);
    if (!best) {
      best = record;
      bestDistance = distance;
      ambiguous = 0;
      continue;
    }
    ambiguous = std::fabs(distance - bestDistance) < tolerance ? 1 : 0;
    // The comparison is strict, so on equal distances the earlier record stays. With neither start
    // nor end given every distance is 0 and the first usable record wins.
    if (distance < bestDistance) {
      best = record;
      bestDistance = distance;
    }
  }
  return best;
}

// The side must already be computed: 5, or no record on the patch, is reported as an error and
// trapped. When both records lie on the patch, the first one's side is returned.
int KelM2TuvVEdge::GetUVSide(KelM2TuvFace* face, const KelM2TuvPatch* patch) const {
  const KelM2TuvVEdgeFaceLink* link = LinkOf(face);
  const KelM2TuvPatchSideRecord* found = nullptr;
  if (link && patch)
    for (const KelM2TuvPatchSideRecord& record : link->records)
      if (record.GetPP0().GetPatch() == patch) {
        found = &record;
        break;
      }
  if (!found || found->GetSide() == 5) {
    ErrObjectLevel("::GetUVSide ERROR : UVSide should be computed at this stage\n");
    KelGevnull(__FILE__, __LINE__);
  }
  return found->GetSide();
}

bool KelM2TuvVEdge::IsEXCOnPatch(const KelM2TuvPatch* patch, const KelM2TuvFace* face) const {
  for (const KelM2TuvVEdgeFaceLink& link : _links) {
    if (link.face != face) continue;
    for (const KelM2TuvPatchSideRecord& record : link.records)
      if (record.GetPP0().GetPatch() == patch && record.IsEXC()) return true;
  }
  return false;
}

// Marks only the first record found on the patch, but IsEXCOnPatch then answers for the whole
// patch. Returns false when the face has no record there.
bool KelM2TuvVEdge::SetEXCOnPatch(const KelM2TuvPatch* patch, KelM2TuvFace* face) {
  for (size_t i = 0; i < _links.size(); ++i) {
    KelM2TuvVEdgeFaceLink& link = _links[i];
    if (link.face != face) continue;
    for (KelM2TuvPatchSideRecord& record : link.records) {
      if (record.GetPP0().GetPatch() != patch) continue;
      record.SetEXC(true);
      // The exclusion must be set before this call, since UpdateUVSeamStatus counts only the
      // patches still in use.
      if (KelM2TuvVars::KelM2TuvUpdateUVSeamStatus != 0) UpdateUVSeamStatus(static_cast<int>(i));
      return true;
    }
  }
  return false;
}

unsigned char KelM2TuvVEdge::GetUVSeamStatus(KelM2TuvFace* face) const {
  KEL_NULLTRAP(face);
  return IsOnSeamInMFace(face);
}

// Reading record 0 is enough because both seam setters write the same value into the two records;
// setting the flag on one record alone would break this.
unsigned char KelM2TuvVEdge::IsOnSeamInMFace(const KelM2TuvFace* face) const {
  const KelM2TuvVEdgeFaceLink* link = LinkOf(face);
  return link && link->records[0].IsSEA() ? 1 : 0;
}

void KelM2TuvVEdge::SetUVSeamStatus(KelM2TuvFace* face, const unsigned char* status) {
  KEL_NULLTRAP(status);
  for (KelM2TuvVEdgeFaceLink& link : _links) {
    if (link.face != face) continue;
    for (KelM2TuvPatchSideRecord& record : link.records) record.SetSEA(*status != 0);
  }
}

void KelM2TuvVEdge::SetUVSeamStatusAt(int i, unsigned char value) {
  // The index is checked before _links is touched; the other seam setter finds its links by face
  // and ignores an unlinked one.
  if (i < 0 || i >= GetNbFaces()) {
    ErrObjectLevel("::SetUVSeamStatus ERROR 1\n");
    KelGevnull(__FILE__, __LINE__);
  }
  for (KelM2TuvPatchSideRecord& record : _links[static_cast<size_t>(i)].records) record.SetSEA(value != 0);
}

// One patch left on the face needs the move onto the neighbouring patch to tell a seam.
unsigned char KelM2TuvVEdge::ComputeUVSeamStatus(KelM2TuvFace* face) {
  KelM2TuvFaceServices& faces = KelM2TuvFaceServices::Get();
  if (!face) return 0;
  KelM2TuvPatch* patches[2] = {nullptr, nullptr};
  int indexes[2] = {0, 0};
  const int n = GetUVPatchesWithoutEXC(face, patches, indexes);
  unsigned char status = 0;
  // With one patch left, only a surface closed on itself gets past this test, as the shared host
  // test needs two patches.
  if (n == 0 || !SurfaceCanHoldSeam(face, patches, n)) {
    status = 0;
  } else if (n == 2) {
    // Two different patches are on the seam at once. The side is asked only when both records
    // share one patch, where a side of 4 or more means the v-edge runs along no border.
    status = patches[0] == patches[1] && GetUVSide(face, patches[0]) >= 4 ? 0 : 1;
  } else {
    // The neighbour across the side the v-edge runs along, when there is one, sees the same
    // border: the v-edge is on the seam once it also lies there.
    const int side = GetUVSide(face, patches[0]);
    // The search starts from the patch's own row and column; they are used for the lookup only
    // after GetAdjCoord has succeeded.
    int row = patches[0]->GetRow();
    int column = patches[0]->GetColumn();
    const KelM2TuvPatchService* service = faces.GetPatchService(face);
    KelM2TuvPatch* across = nullptr;
    if (service && faces.GetAdjCoord(face, side, row, column)) across = service->GetPatchFromCoord(row, column);
    if (across) status = MigrOnPatch(patches[0], side, across, KelM2TuvSurfUtility::Opposite(side), face) ? 0 : 1;
  }
  // The result is stored as well as returned, 0 included, so a flag left from an earlier state is
  // cleared.
  SetUVSeamStatus(face, &status);
  return status;
}

// A seam between two patches: the first patch's neighbour across the first record's side is
// the second patch, which the v-edge runs along on the opposite side.
void KelM2TuvVEdge::UpdateUVSeamStatus(int i) {
  KelM2TuvFaceServices& faces = KelM2TuvFaceServices::Get();
  if (i < 0 || i >= GetNbFaces()) {
    ErrObjectLevel("::UpdateUVSeamStatus ERROR 2\n");
    KelGevnull(__FILE__, __LINE__);
  }
  KelM2TuvVEdgeFaceLink& link = _links[static_cast<size_t>(i)];
  unsigned char status = 0;
  KelM2TuvPatch* patches[2] = {nullptr, nullptr};
  int indexes[2] = {0, 0};
  const int n = link.face ? GetUVPatchesWithoutEXC(link.face, patches, indexes) : 0;
  // Fewer than two patches in use gives 0 here: the move onto the neighbour that
  // ComputeUVSeamStatus tries is not made.
  if (n == 2 && SurfaceCanHoldSeam(link.face, patches, n)) {
    // The sides are read through indexes because the patch array is packed and its places need not
    // match the records'.
    const int side = link.records[indexes[0]].GetSide();
    const int otherSide = link.records[indexes[1]].GetSide();
    int row = patches[0]->GetRow();
    int column = patches[0]->GetColumn();
    const KelM2TuvPatchService* service = faces.GetPatchService(link.face);
    KelM2TuvPatch* across = nullptr;
    if (side < 4 && service && faces.GetAdjCoord(link.face, side, row, column))
      across = service->GetPatchFromCoord(row, column);
    // With a side of 4 or 5 no neighbour is looked up and across stays null. It then cannot equal
    // patches[1], which is never null when two patches were found, so the status is 0 and Opposite
    // is not called.
    status = across == patches[1] && KelM2TuvSurfUtility::Opposite(side) == otherSide ? 1 : 0;
  }
  SetUVSeamStatusAt(i, status);
}

// Of two records on one patch, the matter side at the middle of the v-edge tells which one the
// face lies along: matter pointing back into the patch across the first record's side is r0.
KelM2TuvPatchSideRecord* KelM2TuvVEdge::GetPatchCurveOnSeam(KelM2TuvPatchSideRecord* r0,
                                                            KelM2TuvPatchSideRecord* r1, KelM2TuvFace* face) {
  KEL_NULLTRAP(r0);
  KEL_NULLTRAP(r1);
  // Records on different patches are accepted only when the global switch is set; the matter side
  // is then still measured on the first record's patch.
  if (KelM2TuvVars::KelM2TuvNoNearestPCurve == 0 && r0->GetPP0().GetPatch() != r1->GetPP0().GetPatch()) {
    ErrObjectLevel("KelM2TuvVEdge::GetPatchCurveOnSeam() : error : unable to find right pcrv\n");
    return nullptr;
  }
  // Only a strictly negative value chooses the first record; zero falls to the second.
  KelM2TuvPatchSideRecord* chosen = ComputeTangentDotVectorOut(face, r0->GetPP0().GetPatch()) < 0 ? r0 : r1;
  if (GetTraceLevel() > 10) {
    KelUnicodeString text(" ::GetPatchCurveOnSeam() : config IsOnSeam");
    AddStrTypTag(chosen->GetPCurve(), text, " ", "");
    AddStrSideLetter(chosen->GetSide(), text, " trouvee sur bord ", "\n");
    OutObjectLevelNoData(text);
  }
  return chosen;
}

void KelM2TuvVEdge::ReplaceEndPatchParam(KelM2TuvFace* face, const KelM2TuvPatchParam& pp,
                                         const KelM2TuvPatchPosition* position) {
  KelM2TuvPatch* patch = pp.GetPatch();
  KEL_NULLTRAP(patch);
  // The param's own patch selects the record, so the v-edge must already have a usable record on
  // that patch; otherwise the next line traps.
  KelM2TuvPatchSideRecord* record = GetSideRecordOnPatch(face, patch);
  KEL_NULLTRAP(record);
  if (position)
    record->ReplacePatchParam(pp, pp, *position);
  else
    record->ReplacePatchParam(pp, pp);
}
