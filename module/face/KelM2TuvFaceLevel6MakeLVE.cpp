// Level 6 of a face, first half: the v-edge lists of the patches, the thin face found by the
// side scan, and the exclusion of seam v-edges that face each other. The two "L6 ThrowThinFace
// is inhibited" lines go to the host's geometric output stream (KelGevOutput).
#include <cmath>

#include "KelEdgeCurve.h"
#include "KelGeoFactory.h"
#include "KelGevOutput.h"
#include "KelM2TuvConfusionGeomTool.h"
#include "KelM2TuvCurveBuilder.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvPatchService.h"
#include "KelM2TuvSTLVED.h"
#include "KelM2TuvShellAccess.h"
#include "KelM2TuvSurfUtility.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTraceText.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVars.h"
#include "KelMathPoint.h"
#include "KelMathVector.h"
#include "KelNullTrap.h"
#include "KelRawCollVal.h"
#include "KelGetEnv.h"
#include "KelUnicodeString.h"

namespace {

bool EnvironmentSet(const char* name) { return KelGetEnv(name) != nullptr; }

// The three switches are read once, at their first call, and keep that answer for the life of the
// process; a later change of the environment has no effect.
bool DeactivateNoThrowL6() {
  static const bool set = EnvironmentSet("KelM2Tuv_Deactivate_NOthrowL6");
  return set;
}
bool NoClosureCriterion() {
  static const bool set = EnvironmentSet("KelM2Tuv_NOClosureCriterion");
  return set;
}
bool NoSeamCriterion() {
  static const bool set = EnvironmentSet("KelM2Tuv_NOSeamCriterion");
  return set;
}

KelM2TuvVEdge* VEdgeAt(const KelM2TuvObjects& list, int i) { return static_cast<KelM2TuvVEdge*>(list[i]); }

// Sides 0 to 3 are tested by bits 8, 4, 2 and 1, so a mask of 10 (8 + 2) marks sides 0 and 2. Side
// values 4 and 5 are no patch side and answer false before the table is indexed.
bool IsDegenerated(int mask, int side) {
  static const int bits[4] = {8, 4, 2, 1};
  return mask != 128 && side >= 0 && side <= 3 && (mask & bits[side]) != 0;
}

}  // namespace

STLVED_t* KelM2TuvFace::L6BuildVFacesAlloc_STLVED(int nu, int nv) const {
  if (nu * nv <= 0) return nullptr;
  return new STLVED_t(nu * nv);
}

void KelM2TuvFace::AddAllVEonPatchToLVE(KelM2TuvPatch* patch, KelM2TuvObjects& list) const {
  for (int i = 1; i <= GetNbLoop(); ++i)
    if (KelM2TuvLoop* loop = GetLoop(i)) loop->AddAllVEonPatchToLVE(patch, list);
}

// With onlyNonEmpty set, a list that is already empty stays empty. L6MakeVEdgeLists_STLVED counts
// on this in its second pass: a patch emptied by the seam exclusion must not get its v-edges back
// from the loops.
void KelM2TuvFace::L6GroupVEdgesByPatch_STLVED(STLVED_t* table, unsigned char onlyNonEmpty) const {
  const KelM2TuvPatchService* service = GetPatchService();
  KEL_NULLTRAP(service);
  KEL_NULLTRAP(table);
  for (int i = 0; i < _nu; ++i)
    for (int j = 0; j < _nv; ++j) {
      KelM2TuvObjects* list = table->List(IJT(i, j));
      if (!list || (onlyNonEmpty && list->Size() == 0)) continue;
      list->RemoveAll();
      KelM2TuvPatch* patch = service->GetPatchFromCoord(i, j);
      if (patch) AddAllVEonPatchToLVE(patch, *list);
    }
}

// A face all of whose v-edges run along patch sides encloses nothing on its patches; the
// closure criterion tells the face that the surface itself closes across that side (a cap
// closed by its apex), and the seam criterion a face all along the seam.
int KelM2TuvFace::L6TLVEScanSide_STLVED(STLVED_t* table, KelRawCollint& scanned, int& closure) {
  // Sorts the patches into one-sided ones (two or more v-edges, all on the same patch side) and
  // broken ones. The face is thin when no patch is broken and they share one side, or when the
  // seam rule at the end says so. Sides are 0 to 3, 4 is the inside of a patch and 5 means no
  // side.
  const KelM2TuvPatchService* service = GetPatchService();
  KEL_NULLTRAP(service);
  KEL_NULLTRAP(table);
  const bool verbose = GetTraceLevel() >= 100;
  const KelGeoFactory* factory = GetFactory();
  const double resolution = factory ? factory->GetResolution() : 0.0;
  bool allOneSided = true, answer = true, allOnSeam = true, allCover = true;
  int common = 5;
  closure = 0;
  KelRawCollint sides;
  for (int i = 0; i < _nu; ++i)
    for (int j = 0; j < _nv; ++j) {
      const int k = IJT(i, j);
      sides.Append(5);
      KelM2TuvPatch* patch = service->GetPatchFromCoord(i, j);
      double extentU = 0, extentV = 0;
      if (patch) {
        KelM2TuvPatchParam low, high;
        patch->GetPPMin(low);
        patch->GetPPMax(high);
        extentU = std::fabs(high.GetSurParamRaw().GetParamU() - low.GetSurParamRaw().GetParamU());
        extentV = std::fabs(high.GetSurParamRaw().GetParamV() - low.GetSurParamRaw().GetParamV());
      }
      const KelM2TuvObjects* list = table->List(k);
      if (!list || list->Size() == 0) continue;
      // A lone v-edge makes the patch broken whatever its side: at least two are needed to run out
      // and back along it.
      bool broken = list->Size() == 1;
      int side = 5;
      double sumU = 0, sumV = 0;
      for (int n = 1; n <= list->Size(); ++n) {
        KelM2TuvVEdge* v = VEdgeAt(*list, n);
        if (!v) continue;
        const int s = v->GetUVSide(this, patch);
        if (s >= 4) {
          broken = true;
        } else if (!broken) {
          KelM2TuvPatchParam pp0, pp1;
          v->GetEndPatchParams(this, patch, pp0, pp1);
          sumU += std::fabs(pp1.GetSurParamRaw().GetParamU() - pp0.GetSurParamRaw().GetParamU());
          sumV += std::fabs(pp1.GetSurParamRaw().GetParamV() - pp0.GetSurParamRaw().GetParamV());
          if (side == 5)
            side = s;
          else if (s != side)
            broken = true;
        }
        if (verbose) {
          KelUnicodeString text;
          v->TraceThis(text, nullptr, nullptr);
          AddStrSideLetter(s, text, " is on border ", "");
          text.AppendPrintf(" on surf [%d,%d]", i, j);
          text.AppendPrintf(" MESide %d\n", v->GetMEdge() ? GetMEDOrientation(v->GetMEdge()) : 0);
          OutObjectLevelNoData(text);
        }
        // One v-edge off the seam clears the flag for the whole face. With the seam criterion
        // switched off the flag stays true, which shuts out the closure test below and leaves the
        // seam rule open.
        if (!NoSeamCriterion() && !v->GetUVSeamStatus(this)) allOnSeam = false;
      }
      if (broken) {
        allOneSided = false;
        answer = false;
        continue;
      }
      sides.Set(k + 1, side);
      if (common == 5)
        common = side;
      else if (side != common)
        answer = false;
      // One-sided patches are reported even when the face turns out not to be thin:
      // ExcludeSeamVEdges works from these indices.
      scanned.Append(k);
      if (verbose) OutObjectLevel(" : all VE on same border on [%d,%d]\n", i, j);
      // The v-edges cover their side when the sum matches the patch extent in u or in v. On a
      // patch of 2 by 1, one pass along the u side gives sums 2 and 0 and covers it; out and back
      // gives 4 and 0, both off, and allCover falls.
      if (std::fabs(sumU - extentU) > resolution && std::fabs(sumV - extentV) > resolution) allCover = false;
    }
  if (GetTraceLevel() > 0) OutObjectLevel("::L6TLVEScanSide_STLVED : allVESameSideMF = %d\n", answer ? 1 : 0);

  const KelM2TuvSurface* surface = GetM2TuvSurface();
  // Closure needs one common side covered on each patch, v-edges not all on the seam, and a
  // surface periodic along 2 for sides 1 and 3, or along 1 for sides 0 and 2. It leaves answer at
  // 1; the caller weighs the two together.
  if (answer && !allOnSeam && allCover && surface)
    closure = (surface->IsPeriodicAlong(2) && (common == 1 || common == 3)) ||
                      (surface->IsPeriodicAlong(1) && (common == 0 || common == 2))
                  ? 1
                  : 0;

  // A face along the seam can touch it from both ends of the surface. Its patches then lie on two
  // opposite sides, the common-side test has failed, and yet the face may be thin.
  if (allOneSided && !answer && allOnSeam) {
    int reference = 5;
    bool complete = true;
    for (int n = 1; n <= sides.Size(); ++n) {
      if (reference == 5) {
        // Leading empty cells are passed over because the reference stays 5 until a side is found.
        // After that an empty cell counts as a mismatch: 5, 1, 3 is complete, 1, 5, 3 is not.
        reference = sides[n];
      } else if (sides[n] != reference && sides[n] != KelM2TuvSurfUtility::Opposite(reference)) {
        complete = false;
        break;
      }
    }
    if (complete) {
      // Where the surface is degenerated on both remaining sides, a boundary along the seam can
      // enclose the full surface, so the face is not thin. For reference 1, a mask of 10 (sides 0
      // and 2) gives false and a mask of 8 gives true.
      const int mask = GetBoundDegenerescence();
      if (reference == 1 || reference == 3)
        answer = !(IsDegenerated(mask, 0) && IsDegenerated(mask, 2));
      else
        answer = !(IsDegenerated(mask, 3) && IsDegenerated(mask, 1));
    }
  }
  return answer ? 1 : 0;
}

void KelM2TuvFace::GetLVEOppoMatter(const KelM2TuvObjects& list, KelM2TuvPatch* patch, KelM2TuvFace* face,
                                    KelM2TuvObjects& same, KelM2TuvObjects& opposite) {
  // The first v-edge sets the reference, so entry 1 must not be null. A positive dot product goes
  // to same, zero or negative to opposite: against a reference of (0,1), matter (0,-1) gives -1
  // and is opposite. Results are appended, so the caller passes empty lists.
  KelMathVector reference;
  for (int n = 1; n <= list.Size(); ++n) {
    KelM2TuvVEdge* v = VEdgeAt(list, n);
    if (!v) continue;
    KelMathVector matter;
    KelM2TuvPatchParam pp;
    v->EvalOnPatch(face, patch, matter, pp, nullptr, nullptr, 0.5);
    if (n == 1) {
      reference = matter;
      same.Append(v);
      continue;
    }
    if (matter * reference > 0)
      same.Append(v);
    else
      opposite.Append(v);
  }
}

namespace {

// Both neighbours of the v-edge in the face's chain lie on the adjacent patch, and (with the
// old rules) neither is the v-edge itself or its partner.
bool NeighboursOnAdjacent(KelM2TuvVEdge* v, KelM2TuvVEdge* partner, KelM2TuvPatch* adjacent, KelM2TuvFace* face,
                          bool fix) {
  KelM2TuvVEdge* prev = v->GetChainPrev(face);
  KelM2TuvVEdge* next = v->GetChainNext(face);
  if (!prev || !next) return false;
  if (!prev->IsOnUVPatch(adjacent, face) || !next->IsOnUVPatch(adjacent, face)) return false;
  // In a chain of two v-edges both neighbours are the partner itself, which shows no boundary
  // going on elsewhere. The old rules refuse that case; the fix drops this test.
  if (!fix && (prev == v || next == v || prev == partner || next == partner)) return false;
  return true;
}

bool HasInsideVEdge(const KelM2TuvObjects& list, KelM2TuvPatch* patch, KelM2TuvFace* face) {
  for (int n = 1; n <= list.Size(); ++n) {
    KelM2TuvVEdge* w = VEdgeAt(list, n);
    if (w && w->IsOnUVPatch(patch, face) && w->GetUVSide(face, patch) == 4) return true;
  }
  return false;
}

}  // namespace

// Seam v-edges of a one-sided patch that face each other across the seam, both running into
// the neighbouring patch at their ends, close nothing on this patch: they are left out of it.
bool KelM2TuvFace::AreAllVEOnSeamToExclud(int, const KelM2TuvObjects& list, KelM2TuvPatch* patch,
                                          const KelM2TuvObjects& adjacent, KelM2TuvPatch* adjacentPatch,
                                          KelM2TuvFace* face) {
  if (!face || !patch || list.Size() == 0) return false;
  KelM2TuvVEdge* first = VEdgeAt(list, 1);
  if (!first || !first->GetUVSeamStatus(face)) return false;
  // Shortcut without geometry: v-edges all on the seam whose forced seam confusion is not the same
  // throughout are excluded at once. Comparing consecutive entries is enough, since a difference
  // anywhere in the list shows between some two neighbours.
  if (KelM2TuvEngineServices::Get().IsSpecificSelfIntersectionProcessInactiv() == 0 && list.Size() >= 2) {
    bool allOnSeam = true, differ = false;
    for (int n = 1; n <= list.Size(); ++n) {
      KelM2TuvVEdge* v = VEdgeAt(list, n);
      if (!v || !v->GetUVSeamStatus(face)) allOnSeam = false;
      if (n > 1 && v && VEdgeAt(list, n - 1) &&
          v->GetForcedSeamConfusion() != VEdgeAt(list, n - 1)->GetForcedSeamConfusion())
        differ = true;
    }
    if (allOnSeam && differ) return true;
  }
  KelM2TuvObjects same, opposite;
  GetLVEOppoMatter(list, patch, face, same, opposite);
  if (same.Size() == 0 || opposite.Size() == 0) return false;
  const bool fix = KelM2TuvVars::KelM2TuvVEOnSeamToExcludeFix > 0;
  if (!fix) {
    if (same.Size() != 1 || opposite.Size() != 1) return false;
  } else if (face->GetNbLoop() == 1) {
    // The fix accepts larger groups, so a loop that lies wholly or nearly wholly on this patch has
    // to be kept. In a loop of 4 v-edges a list of 4 or 3 is refused, and a list of 2 goes on to
    // the pairing.
    int count = 0;
    const KelM2TuvLoop* loop = face->GetLoop(1);
    for (int e = 1; loop && e <= loop->GetNbEdges(); ++e)
      if (const KelM2TuvEdge* edge = loop->GetMED_ind(e)) count += edge->GetVEdgesSize();
    if (list.Size() == count || list.Size() == count - 1) return false;
  }
  const int nSame = fix ? same.Size() : 1;
  const int nOpposite = fix ? opposite.Size() : 1;
  const bool insideAdjacent = HasInsideVEdge(adjacent, adjacentPatch, face);
  // Each v-edge of same needs a partner in opposite that the confusion test accepts (codes 1 to
  // 3), with both running on into the adjacent patch. The first partner found ends the inner
  // search; one v-edge without a partner, or without an engine, refuses the whole list.
  for (int a = 1; a <= nSame; ++a) {
    KelM2TuvVEdge* va = VEdgeAt(same, a);
    KelM2TuvEngine* engine = va ? va->GetEngine() : nullptr;
    bool found = false;
    for (int b = 1; b <= nOpposite && !found && engine; ++b) {
      KelM2TuvVEdge* vb = VEdgeAt(opposite, b);
      if (!vb || !va->GetCurveBuilder() || !vb->GetCurveBuilder()) continue;
      const KelM2TuvTransferContext& context = va->GetContext();
      const short code = KelM2TuvConfusionGeomTool::TryConfusion(context, va->GetEdgeCurve(), vb->GetEdgeCurve(),
                                                                  context.confusion);
      found = code >= 1 && code <= 3 && insideAdjacent && NeighboursOnAdjacent(va, vb, adjacentPatch, face, fix) &&
              NeighboursOnAdjacent(vb, va, adjacentPatch, face, fix);
    }
    if (!found) return false;
  }
  if (GetTraceLevel() > 0) {
    KelUnicodeString text;
    face->TraceThis(text, nullptr, nullptr);
    text.AppendPrintf(" [%d,%d]::AreAllVEOnSeamToExclud : all VE on border seam are confused, nbVE=%d (>2 => NYI)\n",
                      patch->GetRow(), patch->GetColumn(), list.Size());
    face->OutObjectLevelNoData(text);
  }
  return true;
}

void KelM2TuvFace::L6MakeVEdgeLists_STLVED(STLVED_t* table) {
  // The order matters: the lists are filled before the scan reads them, and the scan names the
  // patches for the seam exclusion. The last grouping refills the lists that still hold something,
  // from the loops as the border steps left them.
  if (_nu * _nv < 1 || !table || !table->lists) return;
  // An error thrown as a KelError pointer is held until the lists have been traced, then thrown
  // on.
  KelError* caught = nullptr;
  try {
    L6GroupVEdgesByPatch_STLVED(table, 0);
    KelRawCollint scanned;
    int closure = 0;
    const int thin = L6TLVEScanSide_STLVED(table, scanned, closure);
    bool mayStay = false;
    if (thin) {
      if (IsErrTraceActive()) {
        KelUnicodeString text;
        TraceThis(text, nullptr, nullptr);
        ErrStr("%sKelM2TuvFace::L6MakeVEdgeLists_STLVED :  : thin_face_found_on_border\n", text.ConvertToChar());
        if (KelGetEnv("TSU_LOG_NAME")) ErrStr("%s : __strTSU__thin_face_found_on_border__\n", text.ConvertToChar());
      }
      // The later merge is tried first, so closure decides only for a face that cannot be merged.
      // Each switch closes one of the two ways out; with both set, a thin face goes to the error
      // call.
      if (!DeactivateNoThrowL6() && IsMergeableLater()) {
        KelGevOutput::GetOut() << "L6 ThrowThinFace is inhibited for this MFA because it can be merged later\n";
        mayStay = true;
      } else if (!NoClosureCriterion() && closure) {
        KelGevOutput::GetOut() << "L6 ThrowThinFace is inhibited for this MFA because it is not thin\n";
        mayStay = true;
      } else {
        KelM2TuvThrowError_InputErrorThinFace_MFA(this, "KelM2TuvFace::L6MakeVEdgeLists_STLVED : thin face");
      }
      SetInhibitedStatus(1);
    }
    // A thin face that stays has its v-edges on patch sides, the very ones the exclusion could
    // take away, so it skips this step. Other faces go through it for their one-sided patches.
    if (!mayStay) ExcludeSeamVEdges(table, scanned);
    L6MigrBorderVEdges_STLVED(table);
    L6SuppressBorderVEdges_STLVED(table);
    L6GroupVEdgesByPatch_STLVED(table, 1);
  } catch (KelError* error) {
    caught = error;
  }
  if (IsMethodTraceActive()) TraceVEdgeLists(table);
  if (caught) throw caught;
}

// Two v-edges whose ends meet pairwise, the whole loop of a face of a shell with other faces:
// the later join of faces takes care of it. The ends are compared within the resolution.
bool KelM2TuvFace::IsMergeableLater() const {
  const KelM2TuvShell* shell = GetFatherShell();
  if (!shell || KelM2TuvShellAccess::Get().GetNbFaces(shell) <= 1 || GetNbLoop() != 1) return false;
  const KelM2TuvLoop* loop = GetLoop(1);
  if (!loop || loop->GetNbEdges() != 2) return false;
  const KelM2TuvEdge* e1 = loop->GetMED_ind(1);
  const KelM2TuvEdge* e2 = loop->GetMED_ind(2);
  if (!e1 || !e2 || e1->GetVEdgesSize() != 1 || e2->GetVEdgesSize() != 1) return false;
  const auto* v1 = static_cast<const KelM2TuvVEdge*>((*e1->GetLVE())[1]);
  const auto* v2 = static_cast<const KelM2TuvVEdge*>((*e2->GetLVE())[1]);
  const KelMathPoint* s1 = v1->GetStartMPt();
  const KelMathPoint* x1 = v1->GetEndMPt();
  const KelMathPoint* s2 = v2->GetStartMPt();
  const KelMathPoint* x2 = v2->GetEndMPt();
  if (!s1 || !x1 || !s2 || !x2) return false;
  const double ss = s1->SquareDistanceTo(*s2), se = s1->SquareDistanceTo(*x2);
  const double es = x1->SquareDistanceTo(*s2), ee = x1->SquareDistanceTo(*x2);
  // The nearer start pairing decides which ends must meet next. With v1 from 0 to 10 and v2 from
  // 10 to 0, ss is 100 and se is 0, so m is 0 and the other pair is es, also 0: mergeable. Without
  // a factory r is 0 and the strict test fails.
  const double m = std::min(ss, se);
  const double other = m == ss ? ee : es;
  const KelGeoFactory* factory = GetFactory();
  const double r = factory ? factory->GetResolution() : 0.0;
  return r * r > m && r * r > other;
}

void KelM2TuvFace::ExcludeSeamVEdges(STLVED_t* table, const KelRawCollint& scanned) {
  const KelM2TuvPatchService* service = GetPatchService();
  KEL_NULLTRAP(service);
  for (int n = 1; n <= scanned.Size(); ++n) {
    const int k = scanned[n];
    KelM2TuvObjects* list = table->List(k);
    KelM2TuvPatch* patch = service->GetPatchFromIndex(k);
    if (!patch || !list || list->Size() == 0) continue;
    KelM2TuvVEdge* first = VEdgeAt(*list, 1);
    // The first v-edge speaks for the list, because a scanned patch has its v-edges all on one
    // side.
    const int side = first ? first->GetUVSide(this, patch) : 5;
    int i = patch->GetRow(), j = patch->GetColumn();
    // GetAdjCoord moves i and j to the neighbour across that side, so from here on the patch's own
    // position has to be read from the patch.
    if (!GetAdjCoord(side, i, j)) continue;
    KelM2TuvPatch* adjacent = service->GetPatchFromCoord(i, j);
    const KelM2TuvObjects* adjacentList = table->List(IJT(i, j));
    if (!adjacent || !adjacentList) continue;
    if (!AreAllVEOnSeamToExclud(side, *list, patch, *adjacentList, adjacent, this)) continue;
    for (int m = 1; m <= list->Size(); ++m) {
      KelM2TuvVEdge* v = VEdgeAt(*list, m);
      if (!v) continue;
      // Both records are needed: the mark goes on the v-edge for this patch and face, and the
      // emptied list below keeps the last grouping from filling it again.
      v->SetEXCOnPatch(patch, this);
      if (GetTraceLevel() > 0)
        OutObjectLevel("::L6MakeVEdgeLists_STLVED  i,j [%d,%d] %d is excluded\n", patch->GetRow(), patch->GetColumn(),
                       v->GetM2TuvObjectId());
    }
    list->RemoveAll();
  }
}

void KelM2TuvFace::TraceVEdgeLists(const STLVED_t* table) const {
  // Runs after a failed step too, so it copes with a missing service, patch or list.
  const KelM2TuvPatchService* service = GetPatchService();
  for (int i = 0; i < _nu; ++i)
    for (int j = 0; j < _nv; ++j) {
      const KelM2TuvObjects* list = table->List(IJT(i, j));
      const int n = list ? list->Size() : 0;
      OutObjectLevel("::L6MakeVEdgeLists_STLVED : [u,v]=[%d,%d] : nu %d nv %d nLVEuv %d \n", i, j, _nu, _nv, n);
      KelM2TuvPatch* patch = service ? service->GetPatchFromCoord(i, j) : nullptr;
      for (int m = 1; m <= n; ++m) {
        KelM2TuvVEdge* v = VEdgeAt(*list, m);
        if (!v) continue;
        KelUnicodeString text;
        v->TraceThis(text, nullptr, nullptr);
        const KelM2TuvPatchSideRecord* record = patch ? v->GetSideRecordOnPatch(const_cast<KelM2TuvFace*>(this), patch)
                                                      : nullptr;
        AddStrSideLetter(record ? record->GetSide() : 5, text, " is on border ", "");
        text.AppendPrintf(" on surf [%d,%d]\n", i, j);
        OutObjectLevelNoData(text);
      }
    }
}
