// Level 6 of a face: border v-edges handed to the patch across their side, and tiny border
// v-edges between patches suppressed.
#include <cmath>
#include <memory>

#include "KelEdgeCurve.h"
#include "KelGeoFactory.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvFaceAnalyser.h"
#include "KelM2TuvLengthGeomTool.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvPatchService.h"
#include "KelM2TuvSTLVED.h"
#include "KelM2TuvSurfUtility.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVars.h"
#include "KelNullTrap.h"
#include "KelTolerance.h"
#include "KelUnicodeString.h"

namespace {

// The cast is unchecked and positions start at 1. Entries can be null, which the loops over these
// lists test for.
KelM2TuvVEdge* VEdgeAt(const KelM2TuvObjects& list, int i) { return static_cast<KelM2TuvVEdge*>(list[i]); }

double Epsg(const KelM2TuvTransferContext& context) {
  const KelGeoFactory* factory = context.factory;
  // A context without a factory falls back to the default tolerance. The error state is looked at
  // before the value is read.
  const KelTolerance& tolerance = factory ? factory->GetTolerance() : KelGetDefaultTolerance();
  if (tolerance.HasError()) KelToleranceError(tolerance);
  return tolerance.GetEpsg();
}

// The one patch a v-edge lies on in the face, or null when it lies on none or on two.
KelM2TuvPatch* SinglePatch(KelM2TuvVEdge* v, KelM2TuvFace* face) {
  KelM2TuvPatch* patches[2] = {nullptr, nullptr};
  return v->GetUVPatchesWithoutEXC(face, patches) == 1 ? patches[0] : nullptr;
}

}  // namespace

// Goes through the patches in grid order and settles each list in one of two ways: piece by piece
// through L6MigrBorderVEdgesPatch_STLVED, or as a group when its v-edges are found to lie on the
// same border. The lists change during the walk, since a v-edge handed to a patch further on is
// met again there.
void KelM2TuvFace::L6MigrBorderVEdges_STLVED(STLVED_t* table) {
  if (!table || !table->lists) return;
  const KelM2TuvPatchService* service = GetPatchService();
  KEL_NULLTRAP(service);
  for (int i = 0; i < _nu; ++i)
    for (int j = 0; j < _nv; ++j) {
      const int k = IJT(i, j);
      const KelM2TuvObjects* list = table->List(k);
      // A grid of one patch has no second patch to hand anything to. A grid of 1 by 3 passes,
      // because one direction is enough.
      if ((_nu < 2 && _nv < 2) || !list || list->Size() == 0) continue;
      KelM2TuvPatch* patch = service->GetPatchFromIndex(k);
      // The value 0 switches the same-border test off, and each list is then handed over piece by
      // piece.
      if (KelM2TuvVars::KelM2Tuvkpconfpc == 0) {
        L6MigrBorderVEdgesPatch_STLVED(patch, table);
        continue;
      }
      // A spike along one border is not handed over piece by piece.
      KelM2TuvObjects la, lb;
      const M2Tuvkpconfpc_t answer = KelM2TuvVars::KelM2TuvVEOnSameBorder == 0
                                         ? AreNVEOnSameBorder1(this, *list, patch, i, j, la, lb)
                                         : AreNVEOnSameBorder2_STLVED(this, table, k, patch, la, lb);
      // Without a same-border group the v-edges are treated singly. Otherwise the sign of the
      // switch decides: 1 keeps the group where it is, while -1 empties the list when the answer
      // is M2TuvkpconfpcMore. With -1 and another answer the list stays unchanged and is not
      // handed over.
      if (answer == M2TuvkpconfpcNone) {
        L6MigrBorderVEdgesPatch_STLVED(patch, table);
        continue;
      }
      const int switchValue = KelM2TuvVars::KelM2Tuvkpconfpc;
      if (switchValue > 0) {
        if (GetTraceLevel() > 100)
          OutObjectLevel("::L6MigrBorderVEdges_STLVED  iz,jz [%d,%d] : KelM2Tuvkpconfpc = %d => CONSERVATION des N VE\n",
                         i, j, switchValue);
      } else if (answer == M2TuvkpconfpcMore) {
        table->lists[k].RemoveAll();
        // The list of the patch is already empty here. The links are updated from la and lb, which
        // the test above was given to fill.
        AreNVEOnSameBorderUpdateLinks(this, patch, la, lb);
        if (GetTraceLevel() > 100)
          OutObjectLevel("::L6MigrBorderVEdges_STLVED  iz,jz [%d,%d] : KelM2Tuvkpconfpc = %d => SUPPRESSION des N VE\n",
                         i, j, switchValue);
      }
      if (KelM2TuvVars::KelM2TuvMSHMULTISH != 0) {
        std::unique_ptr<KelM2TuvFaceAnalyser> analyser(
            new KelM2TuvFaceAnalyser(GetEngine(), this, _currentLevel, M2TuvAnalyserStatus_MSHMULTISH));
        // When the analysis answers nonzero, the analyser is no longer owned here and must outlive
        // this block. Otherwise the unique_ptr deletes it.
        if (analyser->Analyse()) analyser.release();
      }
    }
}

// A v-edge along a side whose matter lies across it belongs to the patch there: it moves onto
// that patch (or is already on it) and leaves this one, unless the face was kept although thin,
// when it stays in both. One whose matter lies on this patch leaves the neighbour instead.
void KelM2TuvFace::L6MigrBorderVEdgesPatch_STLVED(KelM2TuvPatch* patch, STLVED_t* table) {
  if (!patch || !table || !table->lists) return;
  const KelM2TuvPatchService* service = GetPatchService();
  KEL_NULLTRAP(service);
  const int idx = service->GetPatchIndex(patch);
  // The index is checked against the table itself, because own is taken from the array directly
  // and an index outside 0 to size - 1 would reach past its end.
  if (idx < 0 || idx >= table->size) {
    if (IsErrTraceActive())
      ErrObjectLevel("::L6MigrBorderVEdgesPatch_STLVED : %s : indexPatch %d : NioiAllocatedSizepTLVEref %dD\n",
                     "Merror", idx, table->size);
    return;
  }
  KelM2TuvObjects& own = table->lists[idx];
  // The walk runs over a copy because own loses entries on the way. Walking own by position would
  // skip the v-edge that follows a removed one.
  const KelM2TuvObjects copy(own);
  const double epsg = Epsg(GetContext());
  const bool traced = GetTraceLevel() != 0;
  try {
    for (int n = 1; n <= copy.Size(); ++n) {
      KelM2TuvVEdge* v = VEdgeAt(copy, n);
      if (!v || !v->GetMEdge()) continue;
      const bool destroyed = v->IsUVDestroyed();
      // A destroyed or excluded v-edge must not stay in the list, since the virtual faces are
      // later built from what the list holds.
      if (destroyed || v->IsEXCOnPatch(patch, this)) {
        own.RemoveEvery(v);
        if (traced) {
          KelUnicodeString text("::L6MigrBorderVEdgesPatch_STLVED-A ");
          v->TraceThis(text, nullptr, " is not on patch");
          if (destroyed) text.Append(" is destroyed");
          text.AppendPrintf(" : excluded from patch [%d,%d]\n", patch->GetRow(), patch->GetColumn());
          OutObjectLevelNoData(text);
          v->VEDump("KelM2TuvFace::L6MigrBorderVEdgesPatch_STLVED-A ");
        }
        continue;
      }
      const int side = v->GetUVSide(this, patch);
      // Sides are numbered 0 to 3. A v-edge with a higher value does not run along a side of this
      // patch, so there is no patch across it to consider and it stays.
      if (side >= 4) continue;
      const double pscal = v->ComputeTangentDotVectorOut(this, patch);
      // The sign of the product decides which patch keeps the v-edge, and near zero it decides
      // nothing, so the v-edge stays put. In this negated form the test also catches a value that
      // is not a number.
      if (!(std::fabs(pscal) > epsg)) {
        KelUnicodeString text(" ::L6MigrBorderVEdgesPatch_STLVED ");
        v->TraceThis(text, nullptr, nullptr);
        ErrObjectLevel("%s: KelFabs(pscal) <= KelEpsg : pscal = %f \n", text.ConvertToChar(), pscal);
        continue;
      }
      int i = patch->GetRow(), j = patch->GetColumn();
      // GetAdjCoord changes i and j in place to the coordinates of the neighbour, and answers
      // false when the side has none.
      KelM2TuvPatch* across = GetAdjCoord(side, i, j) ? service->GetPatchFromCoord(i, j) : nullptr;
      if (!across) {
        KelM2TuvPatch* patches[2] = {nullptr, nullptr};
        // When the grid gives no neighbour, the v-edge's own second patch serves instead, provided
        // that this patch is one of its two.
        if (v->GetUVPatchesWithoutEXC(this, patches) == 2 && (patches[0] == patch || patches[1] == patch))
          across = patches[0] == patch ? patches[1] : patches[0];
      }
      const bool onAcross = across && v->IsOnUVPatch(across, this);
      const bool excAcross = across && v->IsEXCOnPatch(across, this);
      KelM2TuvObjects* acrossList = across ? table->List(service->GetPatchIndex(across)) : nullptr;
      // A negative product means that the matter lies on this patch. The neighbour gives the
      // v-edge up only if it holds it without exclusion and with side value 4, that is, not along
      // one of its own sides.
      if (pscal < 0) {
        if (across && across != patch && onAcross && !excAcross && v->GetUVSide(this, across) == 4) {
          if (acrossList) acrossList->RemoveEvery(v);
          // The list entry and the exclusion mark change together: the queries without excluded
          // patches would otherwise still answer the neighbour.
          v->SetEXCOnPatch(across, this);
        }
        continue;
      }
      // A patch across that is this patch again must be left out: the v-edge would be taken from
      // the one list that holds it.
      if (!across || across == patch) continue;
      // A v-edge already on the patch across needs no move, only the removal from this one. One
      // that is excluded there is not moved back.
      bool leftToAcross = onAcross;
      if (!onAcross && !excAcross) {
        const bool tooSmall = v->MigrOnPatch(patch, side, across, KelM2TuvSurfUtility::Opposite(side), this);
        // If the move is refused as too small, leftToAcross stays false and the v-edge remains
        // here. Removing it as well would leave it on neither patch.
        if (!tooSmall) {
          if (acrossList) acrossList->Append(v);
          leftToAcross = true;
        }
        if (traced) {
          KelUnicodeString text(" ::L6MigrBorderVEdgesPatch_STLVED-B ");
          TraceThis(text, nullptr, " ");
          v->TraceThis(text, nullptr, nullptr);
          text.AppendPrintf(" %s[%d,%d] -> [%d,%d]\n", tooSmall ? "too_small_cannot_move_from " : "has_moved_from ",
                            patch->GetRow(), patch->GetColumn(), across->GetRow(), across->GetColumn());
          OutObjectLevelNoData(text);
          v->VEDump("KelM2TuvFace::L6MigrBorderVEdgesPatch_STLVED-B ");
        }
      }
      // With a nonzero inhibited status the v-edge stays in both lists, so code that later deletes
      // it has to clear more than one list.
      if (leftToAcross && GetInhibitedStatus() == 0) {
        own.RemoveEvery(v);
        v->SetEXCOnPatch(patch, this);
      }
    }
  } catch (KelError* error) {
    // The level goes on with the next patch; this one keeps what it reached.
    if (IsErrTraceActive())
      ErrObjectLevel("::L6MigrBorderVEdgesPatch_STLVED : catched_error_identifier = %d : ERROR_FLUSHED\n",
                     error->GetId());
    error->Flush();
  }
}

// True when each neighbour lies on a single patch of its own, the patches differ, and both run
// along the same side number. Sides 1 and 1 match; 1 and 2 do not, nor do 4 and 4, as 4 is no
// side.
bool KelM2TuvFace::L6SBVEPrevNextOnConnexPatchAdj(KelM2TuvVEdge* prev, KelM2TuvVEdge* next) {
  if (!prev || !next) return false;
  KelM2TuvPatch* p1 = SinglePatch(prev, this);
  KelM2TuvPatch* p2 = SinglePatch(next, this);
  if (!p1 || !p2 || p1 == p2) return false;
  const int s1 = prev->GetUVSide(this, p1);
  return s1 >= 0 && s1 <= 3 && s1 == next->GetUVSide(this, p2);
}

bool KelM2TuvFace::L6SBVEPrevNextOnSamePatchAdj(KelM2TuvVEdge* prev, KelM2TuvVEdge* next) {
  if (!prev || !next) return false;
  KelM2TuvPatch* patches[2] = {nullptr, nullptr};
  const int n = prev->GetUVPatchesWithoutEXC(this, patches);
  // One shared patch is enough. A v-edge that is both neighbours at once, as in a loop of two, is
  // refused by the final comparison.
  for (int m = 0; m < n; ++m)
    if (next->IsOnUVPatch(patches[m], this)) return prev != next;
  return false;
}

// The neighbours turn a corner of the grid around the patch: one runs along a side into the
// patch next to the other's.
bool KelM2TuvFace::L6SBVEPrevNextOnElbowPatchAdj(KelM2TuvVEdge* prev, KelM2TuvVEdge* next, KelM2TuvPatch* patch) {
  if (!patch || !prev || !next) return false;
  KelM2TuvPatch* p1 = SinglePatch(prev, this);
  KelM2TuvPatch* p2 = SinglePatch(next, this);
  if (!p1 || !p2 || p1 == p2 || p1 == patch || p2 == patch) return false;
  const int s1 = prev->GetUVSide(this, p1);
  const int s2 = next->GetUVSide(this, p2);
  const bool side1 = s1 >= 0 && s1 <= 3, side2 = s2 >= 0 && s2 <= 3;
  // Exactly one of the two must run along a side. With both or neither there is no corner of this
  // kind.
  if (side1 == side2) return false;
  const KelM2TuvPatch* from = side1 ? p1 : p2;
  int i = from->GetRow(), j = from->GetColumn();
  const KelM2TuvPatchService* service = GetPatchService();
  KelM2TuvPatch* there = service && GetAdjCoord(side1 ? s1 : s2, i, j) ? service->GetPatchFromCoord(i, j) : nullptr;
  // The step across that side must land on a patch other than the given one, and the two patches
  // must touch at least diagonally: [1,1] and [2,2] pass, [1,1] and [1,3] do not.
  return there && there != patch && std::abs(p1->GetRow() - p2->GetRow()) <= 1 &&
         std::abs(p1->GetColumn() - p2->GetColumn()) <= 1;
}

// Tiny v-edges between patches are left over from the cut of the boundary by the grid. A
// suppressed v-edge leaves every list of the table before it is deleted: a face kept although
// thin may hold it in two.
void KelM2TuvFace::L6SuppressBorderVEdges_STLVED(STLVED_t* table) {
  if (!table || !table->lists) return;
  KelM2TuvEngine* engine = GetEngine();
  KEL_NULLTRAP(engine);
  const KelM2TuvPatchService* service = GetPatchService();
  KEL_NULLTRAP(service);
  static const int subove = KelM2TuvVars::KelM2TuvSUBOVE;
  const double tp = GetContext().resolution, tc = GetContext().confusion;
  // The -1 is not compared with a chord: below 1 the condition for the second group is already
  // true before the bound is reached.
  const double bound = KelM2TuvVars::KelM2TuvTinyEdgeReduceTol >= 1 ? 60.0 * tp : -1.0;
  const bool pim = KelM2TuvEngineServices::Get().IsPimImport(engine) != 0;
  const bool verbose = GetTraceLevel() > 100;
  for (int i = 0; i < _nu; ++i)
    for (int j = 0; j < _nv; ++j) {
      const int k = IJT(i, j);
      KelM2TuvPatch* patch = service->GetPatchFromCoord(i, j);
      KelM2TuvObjects* list = table->List(k);
      // Only patches with one or two v-edges are looked at, which is why the arrays below have
      // three slots: positions run from 1 to 2 and slot 0 stays unused.
      if (!patch || !list || list->Size() < 1 || list->Size() > 2) continue;
      const KelM2TuvObjects copy(*list);
      int groups[3] = {0, 0, 0};
      double chords[3] = {0, 0, 0};
      for (int n = 1; n <= copy.Size(); ++n) {
        KelM2TuvVEdge* v = VEdgeAt(copy, n);
        // A v-edge without a curve keeps group 0 and is left alone in the second loop.
        if (!v || !v->GetCurveBuilder() || !v->GetEdgeCurve()) continue;
        const double d = KelM2TuvLengthGeomTool::GetChordLength(v->GetEdgeCurve());
        chords[n] = d;
        // With tp 0.001, tc 0.01 and subove 2 the limits are 0.005 and 0.02: a chord of 0.003
        // falls into group 1, 0.01 into group 2, and 0.03 into neither.
        groups[n] = d < 5.0 * tp ? 1 : d < subove * tc ? 2 : 0;
        if (verbose && groups[n])
          OutObjectLevel("::L6SuppressBorderVEdges_STLVED [%d,%d] %d approxlength=%f : istoprocess (vegroupnumber=%d)\n",
                         i, j, v->GetM2TuvObjectId(), d, groups[n]);
      }
      for (int n = 1; n <= copy.Size(); ++n) {
        KelM2TuvVEdge* v = VEdgeAt(copy, n);
        if (!v || groups[n] == 0) continue;
        // The chain neighbours are asked for here and not in the first loop, because the
        // suppression of the first v-edge of the patch can come in between.
        KelM2TuvVEdge* prev = v->GetChainPrev(this);
        KelM2TuvVEdge* next = v->GetChainNext(this);
        bool suppress = false;
        if (groups[n] == 1) {
          short flag = 0;
          // A short chord does not prove a short curve: one that bends back to its start has a
          // chord near zero. The estimated length must therefore be below the limit too.
          if (KelM2TuvLengthGeomTool::GetEstimatedLength(v->GetEdgeCurve(), tp, flag) < 5.0 * tp)
            suppress = (prev && next && L6SBVEPrevNextOnConnexPatchAdj(prev, next)) ||
                       L6SBVEPrevNextOnSamePatchAdj(prev, next);
        } else {
          // In the second group an elbow is enough. Neighbours on the same patch need one more
          // condition: with tp 0.001 and a reduce tolerance of 1 the bound is 0.06, so a chord of
          // 0.05 goes while one of 0.08 stays unless the import is a PIM one.
          suppress = L6SBVEPrevNextOnElbowPatchAdj(prev, next, patch) ||
                     (L6SBVEPrevNextOnSamePatchAdj(prev, next) &&
                      (pim || KelM2TuvVars::KelM2TuvTinyEdgeReduceTol < 1 || chords[n] <= bound));
        }
        if (!suppress) continue;
        if (verbose)
          OutObjectLevel("::L6SuppressBorderVEdges_STLVED  iz,jz [%d,%d] %d residual_then_suppress \n", i, j,
                         v->GetM2TuvObjectId());
        for (int m = 0; m < table->size; ++m) table->lists[m].RemoveEvery(v);
        // Nothing may use v after this call, which is why it ends the loop body. A v-edge without
        // m-edge leaves the lists but is not deleted.
        if (KelM2TuvEdge* medge = v->GetMEdge()) medge->SuppressAndDeleteVEdge(v);
      }
    }
}
