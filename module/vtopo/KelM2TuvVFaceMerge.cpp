// Level 6 of a virtual face, after the borders: the open contours that bound one region merged
// into one contour, and the open borders cut where a closed contour touches the patch border.
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelGeoTypeCodes.h"
#include "KelGeometry.h"
#include "KelGetEnv.h"
#include "KelM2TuvBorder.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvFaceServices.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPatchParam.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVFace.h"
#include "KelM2TuvVars.h"
#include "KelPositionLoop.h"

namespace {

bool InclusionFilterOff() {
  static const bool set = KelGetEnv("KelM2Tuv_InactivateInclusion_Off") != nullptr;
  return set;
}

KelM2TuvVContour* ContourAt(KelM2TuvObjects* list, int i) { return static_cast<KelM2TuvVContour*>((*list)[i]); }

// The one M edge both M edges of a two-edge loop were split from; null otherwise.
KelM2TuvEdge* SplitAncestorOfTwoEdges(KelM2TuvLoop* loop) {
  if (!loop || loop->GetNbEdges() != 2) return nullptr;
  KelM2TuvEdge* a = loop->GetMED_ind(1);
  KelM2TuvEdge* b = loop->GetMED_ind(2);
  if (!a || !b) return nullptr;
  KelM2TuvEdge* ancestor = a->GetAncestorSplit();
  return ancestor && ancestor == b->GetAncestorSplit() ? ancestor : nullptr;
}

// The v-edge that is both ends of an open contour; null when the ends differ.
KelM2TuvVEdge* SingleExtremityVEdge(KelM2TuvVContour* contour) {
  KelM2TuvVEdge* last = nullptr;
  KelM2TuvVEdge* first = nullptr;
  KelM2TuvPatchParam end, start;
  contour->GetExtremities(last, end, first, start);
  return last && last == first ? last : nullptr;
}

KelM2TuvEdge* AncestorOf(KelM2TuvVEdge* vedge) {
  KelM2TuvEdge* medge = vedge ? vedge->GetMEdge() : nullptr;
  return medge ? medge->GetAncestorSplit() : nullptr;
}

}  // namespace

// On a torus of four pieces, the two loops that go round it were cut in two by the migration;
// the arcs they leave on one patch take in each other's ends without bounding one region.
bool KelM2TuvVFace::IsInclusionKept(KelM2TuvVContour* a, KelM2TuvVContour* b) {
  KelM2TuvFaceServices& faces = KelM2TuvFaceServices::Get();
  if (!a || !b || !_mface) return true;
  KelM2TuvSurface* surface = faces.GetM2TuvSurface(_mface);
  if (!surface) return true;
  KelListPtrKelGeometry geometries;
  surface->GetGevGeometry(geometries);
  if (geometries.Size() != 4) return true;
  for (int i = 1; i <= geometries.Size(); ++i)
    if (!geometries[i] || !geometries[i]->IsATypeOf(KelTorusTypeCode)) return true;

  if (faces.GetNbLoop(_mface) < 2) return true;
  KelM2TuvLoop* separations[2] = {nullptr, nullptr};
  int count = 0;
  for (int i = 1; i <= faces.GetNbLoop(_mface); ++i) {
    KelM2TuvLoop* loop = faces.GetLoop(_mface, i);
    if (!loop || loop->GetLoopType() != KelPositionLoop::U_Separation) continue;
    if (count < 2) separations[count] = loop;
    ++count;
  }
  if (count != 2) return true;
  KelM2TuvEdge* x1 = SplitAncestorOfTwoEdges(separations[0]);
  KelM2TuvEdge* x2 = SplitAncestorOfTwoEdges(separations[1]);
  if (!x1 || !x2) return true;

  KelM2TuvEdge* ancestorB = AncestorOf(SingleExtremityVEdge(b));
  KelM2TuvEdge* ancestorA = AncestorOf(SingleExtremityVEdge(a));
  if (!ancestorA || !ancestorB) return true;
  const bool bothAncestors = (ancestorA == x1 && ancestorB == x2) || (ancestorA == x2 && ancestorB == x1);
  if (!bothAncestors) return true;
  return x1->GetId() != 0 && x2->GetId() != 0;
}

// The relations are read from a matrix: a row is one contour, an entry 1 a contour to merge
// with it. Each iteration the contour with the fewest relations left absorbs its relations,
// so that the arcs of one region end in one contour whichever arc the walk met first.
void KelM2TuvVFace::MergeContours() {
  if (!_contours || _contours->Size() < 2) return;
  const int n = _contours->Size();
  const bool traced = GetTraceLevel() > 101;
  if (traced) OutObjectLevel(" ::MergeContours nbc %d\n", n);

  std::vector<KelM2TuvVContour*> C(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) C[static_cast<size_t>(i)] = ContourAt(_contours, i + 1);
  _contours->RemoveAll();
  std::vector<std::vector<int>> storage(static_cast<size_t>(n), std::vector<int>(static_cast<size_t>(n), 0));
  std::vector<int*> M(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) M[static_cast<size_t>(i)] = storage[static_cast<size_t>(i)].data();
  const auto at = [&](int i, int j) -> int& { return M[static_cast<size_t>(i)][j]; };
  const auto contour = [&](int i) -> KelM2TuvVContour*& { return C[static_cast<size_t>(i)]; };

  KelError* error = GevTkCompatCtx([&] {
    for (int i = 1; i < n; ++i) {
      for (int j = 0; j < i; ++j) {
        if (!contour(i) || !contour(j)) continue;
        bool related = contour(i)->IsIncludingVCO(contour(j));
        if (related && !InclusionFilterOff()) related = IsInclusionKept(contour(i), contour(j));
        at(i, j) = at(j, i) = related ? 1 : 0;
      }
    }
    if (traced) tracematrix(M.data(), n, 1);

    int threshold = -1;
    int chosen = -1;
    for (int k = 0; k < n;) {
      int smallest = n;
      int row = -1;
      for (int r = 0; r < n; ++r) {
        int sum = 0;
        for (int c = 0; c < n; ++c) sum += at(r, c);
        if (sum > threshold && sum < n && sum < smallest) {
          smallest = sum;
          row = r;
        }
      }
      if (row >= 0) chosen = row;
      if (chosen < 0) KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvVFace::MergeContours : unexpected result");
      threshold = smallest - 1 < 0 ? smallest - 1 : 0;
      for (int c = 0; c < n; ++c) {
        if (at(chosen, c) != 0) {
          if (!contour(chosen) || !contour(c) || c == chosen)
            KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvVFace::MergeContours : unexpected result");
          contour(chosen)->AppendContour(contour(c));
          _contours->RemoveValue(contour(c));
          if (traced) {
            KelUnicodeString line(" : destruction de ");
            contour(c)->TraceThis(line, "", "");
            line.AppendPrintf(" de rang %d/%d\n", c, n - 1);
            OutStr(line);
          }
          delete contour(c);
          contour(c) = nullptr;
          for (int x = 0; x < n; ++x) at(c, x) = at(x, c) = 0;
          ++k;
        }
        at(chosen, c) = -1;
      }
      if (contour(chosen)) _contours->Append(contour(chosen));
      ++k;
      if (traced) tracematrix(M.data(), n, 1);
    }
  });
  // Whatever stopped the iterations, a contour taken out of the list and not put back belongs
  // to nobody any more.
  if (error) {
    for (KelM2TuvVContour* c : C)
      if (c && _contours->Locate(c) == 0) delete c;
    if (!error->IsAKindOf("KelM2TuvInternalError")) KEL_THROW(error);
  }

  if (KelM2TuvVars::KelM2TuvNONMANLoopSplit >= 1) CutBordersAtTouchingPoints();
  if (error) KEL_THROW(error);
}

void KelM2TuvVFace::CutBordersAtTouchingPoints() {
  if (!_mface) return;
  for (int x = 1; x <= _contours->Size(); ++x) {
    KelM2TuvVContour* closed = ContourAt(_contours, x);
    KelM2TuvObjects* vedges = closed->GetVEdges();
    if (!closed->IsClosed() || !vedges || vedges->Size() == 0) continue;
    const int m = vedges->Size();
    for (int i = 1; i <= m; ++i) {
      auto* e = static_cast<KelM2TuvVEdge*>((*vedges)[i]);
      auto* f = static_cast<KelM2TuvVEdge*>((*vedges)[i % m + 1]);
      if (e->GetUVSeamStatus(_mface) != 0 || f->GetUVSeamStatus(_mface) != 0) continue;
      bool first = true, second = true;
      closed->CheckChaining(e, f, first, second);
      KelM2TuvPatchParam start, end;
      e->GetEndPatchParamsInVContour(closed, start, end);
      const KelM2TuvPatchParam& p = first ? end : start;
      if ((p.GetPosition().GetWord() & 15) == 0) continue;
      for (int y = 1; y <= _contours->Size(); ++y) {
        KelM2TuvVContour* open = ContourAt(_contours, y);
        auto* border = static_cast<KelM2TuvBorder*>(open->GetBorderObject());
        if (open->IsClosed() || !border) continue;
        if (!border->SplitCoupleAt(p)) continue;
        if (GetTraceLevel()) {
          KelUnicodeString line("::MergeContours_InsertExtraParam");
          line.AppendPrintf(" VContour i%d : Edge0: ", open->GetM2TuvObjectId());
          e->TraceThis(line, "", "");
          line.Append(" : Edge1: ");
          f->TraceThis(line, "", "");
          line.AppendPrintf(" (%.6f,%.6f)\n", p.GetSurParamRaw().GetParamU(), p.GetSurParamRaw().GetParamV());
          OutObjectLevelNoData(line);
        }
        _extraPatchParams.AppendCopy(p);
      }
    }
  }
}
