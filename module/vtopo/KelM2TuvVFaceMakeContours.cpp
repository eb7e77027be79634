// Level 6 of a virtual face: its v-edges walked into contours, their extremities made and
// checked, their borders of couples, and the surface skips cut into the borders.
#include <vector>

#include "CROGEOTOO.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvFaceServices.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPatchService.h"
#include "KelM2TuvSurfaceSkip.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVFace.h"
#include "KelM2TuvVars.h"
#include "KelNullTrap.h"
#include "KelRawCollVal.h"

namespace {

// Chaining counts in either direction, since a walk may run against the chain order of the face. A
// null v-edge is chained to nothing.
bool AreChained(KelM2TuvVEdge* a, KelM2TuvVEdge* b, KelM2TuvFace* face) {
  return a && b && (a->GetChainNext(face) == b || a->GetChainPrev(face) == b);
}

bool Holds(const KelRawCollint& positions, int value) {
  for (int k = 1; k <= positions.Size(); ++k)
    if (positions[k] == value) return true;
  return false;
}

// A method frame on the main trace when method traces are on.
struct MethodFrame {
  const KelM2TuvObject* object;
  const char* name;
  // Only the pointer to the name is kept, so the text must outlive the frame. The callers pass
  // literals.
  MethodFrame(const KelM2TuvObject* o, const char* n) : object(o), name(n) {
    if (IsMethodTraceActive()) object->OutMethod1("%s", name);
  }
  ~MethodFrame() {
    if (IsMethodTraceActive()) object->OutMethod2("%s", name);
  }
};

}  // namespace

// Runs both halves of the level at one go. MakeContoursInit and MakeContoursCouples run the same
// halves separately and must be called in that order, because the borders are made on the contours
// the walk leaves in _contours.
void KelM2TuvVFace::MakeContours(KelM2TuvObjects* vedges, KelListPtrKelM2TuvSurfaceSkip* skips) {
  MethodFrame frame(this, "::MakeContours");
  MakeContoursWalk(vedges, "_DumpVFA_MakeContours_deb", "KelM2TuvVFace::MakeContours : extremity_KO");
  MakeContoursBorders(skips);
  if (GetTraceLevel() >= 50) DumpVFA("_DumpVFA_MakeContours_fin");
}

void KelM2TuvVFace::MakeContoursInit(KelM2TuvObjects* vedges) {
  MethodFrame frame(this, "::MakeContoursInit");
  MakeContoursWalk(vedges, "_DumpVFA_MakeContoursInit", "KelM2TuvVFace::MakeContoursInit : extremity_KO");
}

void KelM2TuvVFace::MakeContoursCouples(KelListPtrKelM2TuvSurfaceSkip* skips) {
  MethodFrame frame(this, "::MakeContoursCouples");
  MakeContoursBorders(skips);
  if (GetTraceLevel() >= 50) DumpVFA("_DumpVFA_MakeContoursCouples");
}

void KelM2TuvVFace::MakeContoursWalk(KelM2TuvObjects* vedges, const char* tag, const char* errorText) {
  WalkVEdgesIntoContours(vedges);
  // The extremities have to exist before CheckVContours reads them below.
  for (int i = 1; _contours && i <= _contours->Size(); ++i)
    static_cast<KelM2TuvVContour*>((*_contours)[i])->MakeExtremities();
  if (GetTraceLevel() >= 50) DumpVFA(tag);
  if (!MustCheckExtremities()) return;
  auto* failing = new KelM2TuvObjects;
  // On success the list of failures is empty and is deleted here. On failure it is handed to the
  // error call, which needs it to name the contours, so it must not be deleted first.
  if (CheckVContours(*failing)) {
    delete failing;
    return;
  }
  KelM2TuvThrowError_InputErrorInvalidDomain_VCOS(failing, errorText);
}

void KelM2TuvVFace::MakeContoursBorders(KelListPtrKelM2TuvSurfaceSkip* skips) {
  MakeBorders();
  // Merging works on the borders just made. It deletes the contours it absorbs and refills
  // _contours, so no index or contour pointer taken before this call may be used after it.
  MergeContours();
  if (skips && skips->Size() > 0) InsertSurfaceSkips(*skips);
  for (int i = 1; _contours && i <= _contours->Size(); ++i) {
    auto* contour = static_cast<KelM2TuvVContour*>((*_contours)[i]);
    // This comes last because merging and skip insertion have changed the contours since
    // MakeContoursWalk made their extremities.
    contour->ResetExtremities();
    if (KelM2TuvVars::KelM2TuvVCUpdate) contour->RecomputeDegenStatus();
  }
}

// Returns 1 when nothing failed, also when there is no list at all. It does not stop at the first
// bad contour, so that the error can report each one.
int KelM2TuvVFace::CheckVContours(KelM2TuvObjects& failing) {
  failing.RemoveAll();
  if (!_contours) return 1;
  for (int i = 1; i <= _contours->Size(); ++i) {
    auto* contour = static_cast<KelM2TuvVContour*>((*_contours)[i]);
    if (!contour->CheckExtremities()) failing.Append(contour);
  }
  return failing.Size() == 0 ? 1 : 0;
}

// A one-patch face on a closed surface has ends on its seam only, which the check would read as
// inside the patch.
bool KelM2TuvVFace::MustCheckExtremities() const {
  KelM2TuvFaceServices& faces = KelM2TuvFaceServices::Get();
  if (!_mface) return false;
  KelM2TuvPatchService* service = faces.GetPatchService(_mface);
  // A grid of more than one patch is checked whatever the surface. A 1 by 1 grid, or a face
  // without a service, is checked only when the surface is closed in neither direction.
  if (service && (service->GetNu() != 1 || service->GetNv() != 1)) return true;
  return !faces.IsSurfaceClosedOn(_mface, KelIsoParamU) && !faces.IsSurfaceClosedOn(_mface, KelIsoParamV);
}

void KelM2TuvVFace::MakeBorders() {
  if (!_contours) return;
  bool allClosed = true;
  bool allInternal = true;
  for (int i = 1; i <= _contours->Size(); ++i) {
    auto* contour = static_cast<KelM2TuvVContour*>((*_contours)[i]);
    allClosed = allClosed && contour->IsClosed();
    // Once an open contour or one off an internal loop has been met, the answer is settled and the
    // loop query is skipped. The border is still made for each contour.
    if (allClosed && allInternal) {
      KelM2TuvLoop* loop = nullptr;
      allInternal = contour->IsOnInternalLoop(loop);
    }
    contour->MakeBorder();
  }
  // The patch holds only holes of the face: the whole patch is the face's matter round them.
  if ((allClosed && allInternal) || _contours->Size() == 0) {
    // This contour has no v-edge and goes first in the list. The loop above is already over, so
    // its border has to be made here.
    auto* whole = new KelM2TuvVContour(this, nullptr);
    _contours->InsertAt(1, whole);
    whole->MakeBorder();
  }
}

void KelM2TuvVFace::InsertSurfaceSkips(const KelListPtrKelM2TuvSurfaceSkip& skips) {
  // Unlike the loops elsewhere, this one requires a list. MakeContoursBorders calls it only when
  // there are skips to insert.
  KEL_NULLTRAP(_contours);
  for (int i = 1; i <= _contours->Size(); ++i)
    static_cast<KelM2TuvVContour*>((*_contours)[i])->InsertSurfaceSkips(skips);
}

void KelM2TuvVFace::DumpVFA(const char* tag) {
  if (GetTraceLevel() == 0) return;
  KelUnicodeString line;
  TraceThis(line, "", tag);
  line.AppendPrintf(" : nVCO = %d\n", _contours ? _contours->Size() : 0);
  OutStr(line);
  for (int i = 1; _contours && i <= _contours->Size(); ++i)
    static_cast<KelM2TuvVContour*>((*_contours)[i])->DumpVCO(tag);
}

// Rotates the list so that it starts at a break, asks FindPinchSplits where to cut, then goes
// round once, adding to the current contour until the chain breaks, a seam is crossed or a split
// is due.
void KelM2TuvVFace::WalkVEdgesIntoContours(KelM2TuvObjects* list) {
  KelM2TuvFaceServices& faces = KelM2TuvFaceServices::Get();
  // With the split switch on, a null list is accepted and handled as an empty one.
  if (KelM2TuvVars::KelM2TuvSplitMakeContours == 0 && !list) KelGevnull(__FILE__, __LINE__);
  delete _contours;  // an earlier walk's list; its contours were handed on or deleted
  _contours = new KelM2TuvObjects;
  const int n = list ? list->Size() : 0;
  // Zero or one v-edge needs no walk. An empty list still gives one contour, built on a null
  // v-edge, so _contours holds at least one contour after the walk.
  if (n <= 1) {
    _contours->Append(new KelM2TuvVContour(this, n == 1 ? static_cast<KelM2TuvVEdge*>((*list)[1]) : nullptr));
    return;
  }
  KelM2TuvFace* face = _mface;
  KEL_NULLTRAP(face);
  auto W = [&](int k) {  // 1-based
    auto* vedge = static_cast<KelM2TuvVEdge*>((*list)[k]);
    KEL_NULLTRAP(vedge);
    return vedge;
  };
  const bool dx = KelM2TuvVars::KelM2TuvDXSplitSurf != 0;
  const bool closed = faces.IsSurfaceClosedOn(face, KelIsoParamU) || faces.IsSurfaceClosedOn(face, KelIsoParamV);
  std::vector<char> crossed(static_cast<size_t>(n) + 1, 0);  // crossed[k] for W(k), against W(k - 1)
  int s = 0;
  if (!dx) {
    if (closed) {
      // The first v-edge is compared with the last, so crossed[1] tells whether the closing point
      // of the list lies across a seam.
      for (int k = 1; k <= n; ++k) {
        bool usePatch = true;
        crossed[static_cast<size_t>(k)] =
            CROGEOTOO::AreAcrossSeamDegenOnFace(W(k), W(k == 1 ? n : k - 1), face, this, nullptr, &usePatch) ? 1 : 0;
        if (GetTraceLevel() != 0) OutObjectLevelNoDataFMT(" crossedSeam=%d", crossed[static_cast<size_t>(k)]);
      }
    }
    // A loop wholly chained round starts after its first break, so that the list's own start
    // cuts nothing.
    if (n > 2 && AreChained(W(n), W(1), face) && !crossed[1]) {
      for (int k = 1; k <= n - 1; ++k) {
        if (crossed[static_cast<size_t>(k + 1)] || !AreChained(W(k + 1), W(k), face)) {
          // The break lies between W(k) and W(k + 1), and s counts from zero. With n = 5 and a
          // break after W(2), s = 2 and the walk goes W(3), W(4), W(5), W(1), W(2). Without a
          // break s stays 0.
          s = k;
          break;
        }
      }
    }
  } else {
    KelM2TuvEngine* engine = GetEngine();
    KelM2TuvPatchService* service = faces.GetPatchService(face);
    bool watch = engine && KelM2TuvEngineServices::Get().GetExoticTopologyManagement(engine) && service &&
                 service->GetNu() * service->GetNv() <= 2 && closed;
    // The search goes round from W(n), and a v-edge not chained to the one before it becomes the
    // start. While watch holds it goes on after a break, so s ends at the last one met.
    KelM2TuvVEdge* p = W(n);
    for (int i = 0; i <= n - 1; ++i) {
      KelM2TuvVEdge* cur = W(i + 1);
      const bool broken = !AreChained(cur, p, face);
      if (broken || i == 0 || i == n - 1) {
        if (watch && !faces.IsExotic(face)) {
          // The next place in the list, wrapping round: with n = 4 and i = 3 it is W(1).
          KelM2TuvVEdge* nx = W((i + 1) % n + 1);
          KelM2TuvVEdge* pv = cur->GetChainPrev(face);
          KelM2TuvVEdge* sx = cur->GetChainNext(face);
          const bool a = pv != nx && CROGEOTOO::AreAcrossSeamDegenOnFace(pv, cur, face, this, nullptr, nullptr);
          const bool exotic =
              sx == nx ? a : (a || CROGEOTOO::AreAcrossSeamDegenOnFace(cur, sx, face, this, nullptr, nullptr));
          if (exotic) {
            unsigned char yes = 1;
            faces.SetExotic(face, yes);
          }
        } else {
          watch = false;
        }
      }
      if (broken) {
        s = i;
        if (!watch) break;
      }
      p = cur;
    }
  }

  // The rotated list, and for each of its places the place in the list given.
  std::vector<KelM2TuvVEdge*> A(static_cast<size_t>(n));
  std::vector<int> place(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    // With n = 5 and s = 2, i = 3 gives place 1. The crossed flags are indexed by this place, not
    // by i.
    place[static_cast<size_t>(i)] = (s + i) % n + 1;
    A[static_cast<size_t>(i)] = W(place[static_cast<size_t>(i)]);
  }
  KelRawCollint S;
  KelM2TuvObjects T;
  if (KelM2TuvVars::KelM2TuvNONMANLoopSplit >= 1) FindPinchSplits(A.data(), n, S, T);
  if (S.Size() == 0) T.RemoveAll();

  KelM2TuvVContour* current = nullptr;
  if (S.Size() > 0 && T.Size() > 0) {
    // T was filled backwards from the pinch, so reading it from its last entry restores the
    // walking order: T = (c, b, a) gives the contour a, b, c.
    current = new KelM2TuvVContour(this, static_cast<KelM2TuvVEdge*>(T[T.Size()]));
    for (int k = T.Size() - 1; k >= 1; --k) current->InsertVEdge(static_cast<KelM2TuvVEdge*>(T[k]), 0);
  } else {
    current = new KelM2TuvVContour(this, A[0]);
  }
  _contours->Append(current);
  KelM2TuvVEdge* q = A[0];
  for (int i = 1; i <= n - 1; ++i) {
    KelM2TuvVEdge* ai = A[static_cast<size_t>(i)];
    KEL_NULLTRAP(ai);
    // These v-edges already sit in the first contour. q is not moved over them, so the next v-edge
    // is compared with the last one placed.
    if (T.Locate(ai) > 0) continue;
    const bool connected = AreChained(ai, q, face) && (dx || !crossed[static_cast<size_t>(place[static_cast<size_t>(i)])]);
    const bool split = Holds(S, i);
    if (connected && !split) {
      current->InsertVEdge(ai, 0);
    } else {
      auto* next = new KelM2TuvVContour(this, ai);
      _contours->Append(next);
      // Only a pinch separates v-edges that are still connected. The two contours then record each
      // other as siblings, which a chain break or a seam does not cause.
      if (connected) {
        current->GetSiblings()->Append(next);
        next->GetSiblings()->Append(current);
      }
      current = next;
    }
    q = ai;
  }
}
