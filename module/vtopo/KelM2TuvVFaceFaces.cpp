// Level 7 of a virtual face, last step: its contours sorted into outer and inner ones, and the
// host faces and inner loops made from them.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelCartesianPoint.h"
#include "KelFace.h"
#include "KelM2TuvFaceServices.h"
#include "KelShell.h"
#include "KelGeoFactory.h"
#include "KelGetEnv.h"
#include "KelGevHashTable.h"
#include "KelGevHashTableWithAssoc.h"
#include "KelM2TuvMerger.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvPatchParam.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVFace.h"
#include "KelM2TuvVars.h"
#include "KelMathPoint.h"
#include "KelTolerance.h"
#include "XlatorCreateBody.h"

namespace {

// Set, this replaces the subdivision into cells by a plain test of each closed contour against the
// others.
bool PairwiseMethod() {
  static const bool set = KelGetEnv("KelM2Tuv_NOPCSExternalVCO") != nullptr;
  return set;
}

bool BoxOfThePatch() {
  static const bool set = KelGetEnv("KelM2Tuv_NOinitBBox") != nullptr;
  return set;
}

// Read apart by each method, as each has always read it.
bool NoInterDegenInCell() {
  static const bool set = KelGetEnv("KelM2Tuv_NOInterDegen") != nullptr;
  return set;
}

bool NoInterDegenPairwise() {
  static const bool set = KelGetEnv("KelM2Tuv_NOInterDegen") != nullptr;
  return set;
}

// Lists count from 1, and the cast is unchecked: the list must hold virtual contours.
KelM2TuvVContour* ContourAt(const KelM2TuvObjects& list, int i) { return static_cast<KelM2TuvVContour*>(list[i]); }

// What the test of X against a candidate container Y decided.
enum class Verdict { NotContained, Contained, LeftWithoutFace };

}  // namespace

namespace {

// One guarded step of the face making: a caught error is traced with the step's text when the
// trace flag is on, the step cleans up, and the error goes on.
void RunStep(const KelM2TuvVFace* vface, bool traced, const char* text, const std::function<void()>& work,
             const std::function<void()>& cleanUp = nullptr) {
  // The error is traced before the clean-up and thrown again after it. The text must take one int,
  // the error's id.
  KelError* error = GevTkCompatCtx(work);
  if (!error) return;
  if (traced) vface->ErrObjectLevel(text, error->GetId());
  if (cleanUp) cleanUp();
  KEL_THROW(error);
}

// The test of X against Y shared by the cell and the pairwise method. Two contours inside each
// other either lie on the same curves (confused: no face for either, unless told otherwise),
// or cross, which the input must not do.
Verdict TestContainer(KelM2TuvVFace* vface, bool traced, KelM2TuvVContour* X, KelM2TuvVContour* Y,
                      bool noInterDegen) {
  // The answer is about X alone. If only Y lies inside X, this first test already gives
  // NotContained, and the relation is found when Y takes the place of X.
  if (!X->IsInsideVCO(Y)) return Verdict::NotContained;
  if (!Y->IsInsideVCO(X)) return Verdict::Contained;
  if (traced) {
    KelUnicodeString line;
    line.AppendPrintf("::MakeFaces : %s : extern_intern_status_unclear_on_VCOs : ", "Merror");
    X->TraceThis(line, "", " ");
    Y->TraceThis(line, "", "");
    KelM2TuvObjects* contours = vface->GetContours();
    const int size = contours ? contours->Size() : 0;
    line.AppendPrintf(" : ivco1 %d/%d ivco2 %d/%d\n", contours ? contours->Locate(X) : 0, size,
                      contours ? contours->Locate(Y) : 0, size);
    KelM2TuvObject::ErrStr(line);
  }
  std::vector<KelMathPoint> points;
  // Without common points the mutual containment is settled by the contour's origin: X counts as
  // inner if it lies on an internal loop.
  if (!X->SearchConfusedContour(Y, points)) {
    if (traced) {
      KelUnicodeString line("::MakeFaces : info : no_intersection_between_VCOs : ");
      X->TraceThis(line, "", " ");
      Y->TraceThis(line, "", "\n");
      KelM2TuvObject::ErrStr(line);
    }
    KelM2TuvLoop* loop = nullptr;
    return X->IsOnInternalLoop(loop) ? Verdict::Contained : Verdict::NotContained;
  }
  // The common points are turned into a body so that the error can show them; without a factory
  // the list stays empty.
  KelListPtrKelBody bodies;
  if (KelGeoFactory* factory = vface->GetFactory()) {
    KelListPtrKelGeometry geometry;
    for (const KelMathPoint& p : points) geometry.Append(factory->CreateCartesianPoint(p));
    bodies.Append(XlatorCreateBody(factory, vface->GetTopData(), geometry));
  }
  if (traced) {
    vface->ErrObjectLevel("::MakeFaces : crossing_contours : nb_intersection_points : %d\n",
                          static_cast<int>(points.size()));
    for (const KelMathPoint& p : points)
      vface->ErrObjectLevel("::MakeFaces : intersection_point (%f,%f,%f)\n", p.x, p.y, p.z);
  }
  // The error takes two points. Any further ones appear in the body and the trace alone, and a
  // missing one stays at (0,0,0).
  double p1[3] = {0, 0, 0}, p2[3] = {0, 0, 0};
  if (points.size() > 0) p1[0] = points[0].x, p1[1] = points[0].y, p1[2] = points[0].z;
  if (points.size() > 1) p2[0] = points[1].x, p2[1] = points[1].y, p2[2] = points[1].z;
  KelM2TuvObjects* contours = vface->GetContours();
  // In a virtual face of exactly two contours X is not marked here, so it is left without a face
  // only if it already counts as confused with Y; otherwise the error below is thrown.
  if (!contours || contours->Size() != 2) X->SetConfused(0, Y);
  if (!noInterDegen && X->IsConfused(Y)) return Verdict::LeftWithoutFace;
  const KelListPtrKelBody none;
  // This must throw: no verdict is left to return.
  KelM2TuvThrowError_IntersectingLoopsWithDiagnosis(p1, p2, &bodies, &none, "KelM2TuvVFace::MakeFaces()");
}

}  // namespace

// Sorts the contours and builds in dependent steps. A gathers the closed contours whose place is
// still to be decided, B those that have their own face, H1 maps an inner contour to its container
// and H2 a contour to those it was tested against. Outer faces come first, then the inner loops,
// then the optional merging of vertices. Degenerate contours and confused ones left without a face
// are passed over, which AddFacesIn accepts later.
void KelM2TuvVFace::MakeFaces() {
  if (!_contours) return;
  const int n = _contours->Size();
  const bool traced = GetTraceLevelAtCreation() != 0;
  KelM2TuvObjects A, B, inners, containers;
  // Both tables are plain pointers made before the guarded part. Whatever may throw belongs inside
  // that guard, so that the deletes at the end are reached.
  auto* H1 = new KelGevHashTableWithAssoc(n);
  auto* H2 = new KelGevHashTableWithAssoc(n);
  bool pairwise = false;

  KelError* error = GevTkCompatCtx([&] {
    RunStep(this, traced, "::MakeFaces : ErrorVCOMakeFace : catched error identifier = %d : KelThrow\n", [&] {
      for (int i = 1; i <= _contours->Size(); ++i) {
        KelM2TuvVContour* X = ContourAt(*_contours, i);
        M2TuvVCDegenStatus_t status = M2TuvVCDegenStatus_NotComputed;
        const bool degenerate = X->GetDegenStatus(status);
        if (GetTraceLevel()) {
          KelUnicodeString line("::MakeFaces : ");
          X->TraceThis(line, "", "");
          line.AppendPrintf(" vcdegenStatus = %d,degen = %d\n", static_cast<int>(status), degenerate ? 1 : 0);
          OutObjectLevelNoData(line);
        }
        // A degenerate contour enters neither list, so it gets no face, though the pairwise method
        // still offers it as a container.
        if (degenerate) continue;
        if (X->IsClosedWithVEdges()) {
          A.Append(X);
        } else {
          // A contour that is not closed by v-edges is taken as outer without a containment test
          // and can serve as a container for those in A.
          X->MakeFace();
          B.Append(X);
        }
      }
    });

    bool done = false;
    RunStep(
        this, traced, "::MakeFaces : ErrorInsiditude : catched error identifier = %d : KelThrow\n",
        [&] {
          pairwise = PairwiseMethod();
          if (!pairwise) {
            // The order is low u, high u, low v, high v, as MakeFacesSubdivide expects it.
            double box[4] = {0, 0, 0, 0};
            if (!BoxOfThePatch()) {
              for (int i = 1; i <= _contours->Size(); ++i) {
                double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
                ContourAt(*_contours, i)->GetUVBox(u0, u1, v0, v1);
                // The first contour seeds the box; growing it from the zeros would pull in the
                // origin. U ranges 2 to 3 and 5 to 8 give 2 to 8, not 0 to 8.
                if (i == 1) {
                  box[0] = u0, box[1] = u1, box[2] = v0, box[3] = v1;
                  continue;
                }
                box[0] = std::min(box[0], u0), box[1] = std::max(box[1], u1);
                box[2] = std::min(box[2], v0), box[3] = std::max(box[3], v1);
              }
            } else {
              if (!_patch) {
                // The return leaves this step alone, so the flag is needed to end the enclosing
                // work too. The tables are still freed.
                done = true;
                return;
              }
              KelM2TuvPatchParam low, high;
              _patch->GetPPMin(low);
              _patch->GetPPMax(high);
              box[0] = low.GetSurParamRaw().GetParamU(), box[1] = high.GetSurParamRaw().GetParamU();
              box[2] = low.GetSurParamRaw().GetParamV(), box[3] = high.GetSurParamRaw().GetParamV();
            }
            // Cells with five contours or fewer are not divided further.
            if (A.Size() > 0) MakeFacesSubdivide(box[0], box[1], box[2], box[3], A, 5, H1, B, H2);
            return;
          }
          for (int a = 1; a <= A.Size(); ++a) {
            KelM2TuvVContour* X = ContourAt(A, a);
            bool contained = false, withoutFace = false;
            for (int y = 1; y <= _contours->Size() && !contained && !withoutFace; ++y) {
              KelM2TuvVContour* Y = ContourAt(*_contours, y);
              if (Y == X) continue;
              const Verdict verdict = TestContainer(this, traced, X, Y, NoInterDegenPairwise());
              if (verdict == Verdict::Contained) {
                // The two lists run in parallel: entry i of one is the container of entry i of the
                // other, so both must be appended together. The first container found is kept.
                inners.Append(X);
                containers.Append(Y);
                contained = true;
              }
              withoutFace = verdict == Verdict::LeftWithoutFace;
            }
            if (contained || withoutFace) continue;
            X->MakeFace();
            B.Append(X);
          }
        },
        [&] {
          // Later steps must not work on half-sorted lists.
          A.RemoveAll();
          B.RemoveAll();
          inners.RemoveAll();
          containers.RemoveAll();
        });
    if (done) return;

    RunStep(this, traced, "::MakeFaces : ErrorMakeDomainIn : catched error identifier = %d : KelThrow\n", [&] {
      if (pairwise) {
        // Inner loops wait for a step of their own because a container may come later in the
        // order: if contour 1 lies inside contour 2, the face of 2 does not exist yet when 1 is
        // sorted.
        for (int i = 1; i <= inners.Size(); ++i) ContourAt(inners, i)->MakeDomainIn(ContourAt(containers, i));
        return;
      }
      for (int i = 1; i <= _contours->Size(); ++i) {
        KelM2TuvVContour* X = ContourAt(*_contours, i);
        int found = 0;
        auto* Y = static_cast<KelM2TuvVContour*>(H1->LocateAssoc(X, &found));
        if (found && Y) X->MakeDomainIn(Y);
      }
    });

    if (KelM2TuvVars::KelM2TuvVCConfusedVertices != 0) {
      RunStep(this, traced, "::MakeFaces : ErrorSearchAndMerge : catched error identifier = %d : KelThrow\n", [&] {
        // B holds just the contours that made their own face, so a face shared with inner contours
        // is visited once.
        for (int i = 1; i <= B.Size(); ++i) {
          KelM2TuvVContour* X = ContourAt(B, i);
          KelM2TuvMerger::SearchAndMergeConfusedVerticesSTATIC(
              this, 0, X, X->GetKelFace(), _mface ? KelM2TuvFaceServices::Get().GetTargetShell(_mface) : nullptr);
        }
      });
    }
    if (IsDumperTraceActive()) DumperThisMTREE("::MakeFaces OUT");
  });

  delete H1;
  // H2 owns one table for each tested contour, which must go before H2 itself. The entries of H1
  // are contours and are left alone. Associations count from 0 here, unlike the lists.
  for (int i = 0; i < H2->Size(); ++i) delete static_cast<KelGevHashTable*>(H2->GetAssoc(i));
  delete H2;
  if (!error) return;
  if (traced)
    ErrObjectLevel("::MakeFaces : ErrorMakeFaces : M2Tuv_catched_error_identifier = %d : KelThrow\n", error->GetId());
  // Thrown again only now that the tables are freed.
  KEL_THROW(error);
}

// Divides the parameter box into quadrants until a cell holds few enough contours, so that tests
// are made between contours that share a cell. H1, H2 and B are shared by the whole recursion:
// what one cell finds, the next ones use.
void KelM2TuvVFace::MakeFacesSubdivide(double umin, double umax, double vmin, double vmax, KelM2TuvObjects L,
                                       int limit, KelGevHashTableWithAssoc* H1, KelM2TuvObjects& B,
                                       KelGevHashTableWithAssoc* H2) {
  if (L.Size() <= limit) return MakeFacesInCell(L, H1, B, H2);
  KelM2TuvObjects Q1, Q2, Q3, Q4;
  for (int i = 1; i <= L.Size(); ++i) ContourAt(L, i)->AddToQuadrants(umin, umax, vmin, vmax, Q1, Q2, Q3, Q4);
  KelGeoFactory* factory = GetFactory();
  // A cell is not divided once either of its sides is down to four times the resolution: with a
  // resolution of 0.001 that is 0.004.
  const double d = 4.0 * (factory ? factory->GetTolerance().GetResolution() : KelGetDefaultTolerance().GetResolution());
  const int size = L.Size();
  // If one quadrant received all the contours, dividing could go on with the same list, so the
  // cell is worked as it is. With 8 contours, quadrants of 3, 4, 2 and 3 allow another division,
  // while one of 8 does not.
  const bool noProgress = Q1.Size() == size || Q2.Size() == size || Q3.Size() == size || Q4.Size() == size;
  if (umax - umin <= d || vmax - vmin <= d || noProgress) return MakeFacesInCell(L, H1, B, H2);
  const double um = (umin + umax) * 0.5;
  const double vm = (vmin + vmax) * 0.5;
  // Q1 is low u and high v, Q2 high u and high v, Q3 low u and low v, Q4 high u and low v. The
  // boxes must match the lists: for u 0 to 8 and v 0 to 4, Q1 gets u 0 to 4 and v 2 to 4.
  MakeFacesSubdivide(umin, um, vm, vmax, Q1, limit, H1, B, H2);
  MakeFacesSubdivide(um, umax, vm, vmax, Q2, limit, H1, B, H2);
  MakeFacesSubdivide(umin, um, vmin, vm, Q3, limit, H1, B, H2);
  MakeFacesSubdivide(um, umax, vmin, vm, Q4, limit, H1, B, H2);
}

// A contour may lie in several cells: H1 keeps one that found its container from being tested
// again, H2 keeps a pair from being tested twice, and the id test on B keeps a second face
// from being made.
void KelM2TuvVFace::MakeFacesInCell(KelM2TuvObjects& L, KelGevHashTableWithAssoc* H1, KelM2TuvObjects& B,
                                    KelGevHashTableWithAssoc* H2) {
  // Finds for each contour of the cell a container or, failing that, makes its face. The
  // containers are only noted in H1; MakeFaces builds the inner loops from them afterwards.
  if (!_contours || !H1 || !H2 || L.Size() == 0) return;
  const bool traced = GetTraceLevelAtCreation() != 0;
  KelM2TuvObjects K;
  // Candidates are the cell's contours and those that already have a face, each once. Contours
  // added to B further down come from L, so K need not be extended.
  for (const KelM2TuvObjects* from : {&L, &B})
    for (int i = 1; i <= from->Size(); ++i)
      if (K.Locate((*from)[i]) == 0) K.Append((*from)[i]);

  KelError* error = GevTkCompatCtx([&] {
    for (int x = 1; x <= L.Size(); ++x) {
      KelM2TuvVContour* X = ContourAt(L, x);
      if (H1->Locate(X)) continue;
      KelM2TuvVContour* container = nullptr;
      bool withoutFace = false;
      for (int y = 1; y <= K.Size() && !container && !withoutFace; ++y) {
        KelM2TuvVContour* Y = ContourAt(K, y);
        if (Y == X) continue;
        auto* tested = static_cast<KelGevHashTable*>(H2->LocateAssoc(X));
        // The pair is ordered: X against Y does not stand for Y against X. Skipping loses no
        // container, as a contour that found one was already passed over through H1.
        if (tested && tested->Locate(Y)) continue;
        if (!tested) {
          tested = new KelGevHashTable(L.Size());
          H2->Insert(X, tested);
        }
        tested->Insert(Y);
        const Verdict verdict = TestContainer(this, traced, X, Y, NoInterDegenInCell());
        if (verdict == Verdict::Contained) container = Y;
        withoutFace = verdict == Verdict::LeftWithoutFace;
      }
      // A confused contour enters neither H1 nor B, so it gets neither a face nor a container from
      // this cell.
      if (withoutFace) continue;
      if (container) {
        if (H1->LocateAssoc(X) != container) H1->Insert(X, container);
        continue;
      }
      bool hasFace = false;
      for (int b = 1; b <= B.Size() && !hasFace; ++b)
        hasFace = ContourAt(B, b)->GetM2TuvObjectId() == X->GetM2TuvObjectId();
      if (hasFace) continue;
      X->MakeFace();
      B.Append(X);
    }
  });
  if (!error) return;
  if (traced)
    ErrObjectLevel("::MakeFaces : ErrorInsiditude : catched error identifier = %d : KelThrow\n", error->GetId());
  // The error passes through the levels of the recursion to the step in MakeFaces, which traces it
  // again with the same text and clears its own lists.
  L.RemoveAll();
  B.RemoveAll();
  KEL_THROW(error);
}
