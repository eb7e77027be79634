// Level 6 of a face, its second half: the cleaned v-edge lists of the patches become the face's
// grid of virtual faces, with the surface skips where the boundary jumps over patches, the full
// virtual faces on patches wholly inside the face, and each virtual face's neighbours.
#include <memory>

#include "KelError.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvObjectAnalyser.h"
#include "KelM2TuvObjectAnalyserCollector.h"
#include "KelM2TuvObjectAnalyserCorrector.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvPatchPosition.h"
#include "KelM2TuvPatchService.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvSurfaceSkip.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVFace.h"
#include "KelM2TuvVars.h"
#include "KelNullTrap.h"
#include "KelUnicodeString.h"
#include "KelXlatorTextBuilders.h"

namespace {

// The caught error goes to the caller's slot, or is flushed without one; answers its id.
int HandOver(KelError* error, KelError** out) {
  // The id is read first, because it is still needed after the error has been flushed.
  const int id = error->GetId();
  // Ownership passes with the slot. A slot that is already filled keeps its first error, and the
  // later one is flushed.
  if (out && !*out)
    *out = error;
  else
    error->Flush();
  return id;
}

// A missing list counts as empty here and for the skips, so callers need not tell the two apart.
bool IsListEmpty(const KelM2TuvObjects* list) { return !list || list->Size() == 0; }
bool IsSkipListEmpty(const KelListPtrKelM2TuvSurfaceSkip* list) { return !list || list->Size() == 0; }

}  // namespace

// Answers 0 on success and the id of the caught error otherwise. A table without lists is a
// success with nothing to do.
int KelM2TuvFace::L6BuildVFacesFill_STLVED(STLVED_t* table, KelError** error) {
  if (!table || table->size < 1) return 0;
  try {
    L6MakeVEdgeLists_STLVED(table);
  } catch (KelError* caught) {
    if (IsErrTraceActive()) ErrStr("::L6BuildVFacesFill_STLVED : catched error identifier = %d\n", caught->GetId());
    return HandOver(caught, error);
  }
  return 0;
}

// Follows the same convention as L6BuildVFacesFill_STLVED. The gaps found go into a single list
// for the whole face, and L6BuildVFacesSetTLSSkip distributes them afterwards.
int KelM2TuvFace::L6BuildVFacesFillLSSkip_STLVED(STLVED_t* table, KelListPtrKelM2TuvSurfaceSkip& gaps,
                                                 KelError** error) {
  if (!table || table->size < 1) return 0;
  try {
    L6BuildVFacesGetSurfacesSkips_STLVED(table, gaps);
  } catch (KelError* caught) {
    if (IsErrTraceActive())
      ErrStr("::L6BuildVFacesFillLSSkip_STLVED : catched error identifier = %d\n", caught->GetId());
    return HandOver(caught, error);
  }
  return 0;
}

// Each v-edge's next one in the loop is looked for in its own list and the lists of the up to
// eight patches round it: the loop order demands the walk, and the lists are per patch, short.
void KelM2TuvFace::L6BuildVFacesGetSurfacesSkips_STLVED(STLVED_t* table, KelListPtrKelM2TuvSurfaceSkip& gaps) {
  if (!table || !KelM2TuvSurfaceSkip::IsFaceCandidate(this)) return;
  for (int i = 0; i < _nu; ++i) {
    for (int j = 0; j < _nv; ++j) {
      const int k = IJT(i, j);
      const KelM2TuvObjects* list = table->List(k);
      for (int n = 1; list && n <= list->Size(); ++n) {
        auto* vedge = static_cast<KelM2TuvVEdge*>((*list)[n]);
        KelM2TuvVEdge* next = vedge ? vedge->GetNextInMFace(this) : nullptr;
        if (!next) continue;
        bool near = false;
        for (int ai = i - 1; ai <= i + 1 && !near; ++ai) {
          for (int aj = j - 1; aj <= j + 1 && !near; ++aj) {
            // At the corner [0,0] of a larger grid only four patches remain: [0,0], [0,1], [1,0]
            // and [1,1]. The window does not wrap, so on three or more columns a next v-edge in
            // the last one counts as a gap when seen from the first.
            if (ai < 0 || ai >= _nu || aj < 0 || aj >= _nv) continue;
            near = table->List(IJT(ai, aj))->Locate(next) != 0;
          }
        }
        if (!near) L6BuildVFacesAddSurfacesSkip_STLVED(table, vedge, next, k, gaps);
      }
    }
  }
}

void KelM2TuvFace::L6BuildVFacesAddSurfacesSkip_STLVED(STLVED_t* table, KelM2TuvVEdge* vedge, KelM2TuvVEdge* next,
                                                       int k, KelListPtrKelM2TuvSurfaceSkip& gaps) {
  if (GetTraceLevel() > 0) {
    KelUnicodeString text;
    TraceThis(text, nullptr, nullptr);
    OutStr("KelM2TuvFace::L6BuildVFacesAddSurfacesSkip_STLVED : GAP in face %s has been detected\n",
           text.ConvertToChar());
  }
  KelM2TuvPatchService* service = GetPatchService();
  KEL_NULLTRAP(service);
  // The next v-edge is not near, so the whole table is searched and the first list that holds it
  // gives its patch. If no list holds it, there is no far end for a skip and none is added.
  int kNext = -1;
  for (int m = 0; m < table->size && kNext < 0; ++m)
    if (table->List(m)->Locate(next)) kNext = m;
  if (kNext < 0) return;
  // This undoes the row by row index: with _nv 4, k 6 is row 1, column 2.
  KelM2TuvPatch* patch = service->GetPatchFromCoord(k / _nv, k % _nv);
  KelM2TuvPatch* nextPatch = service->GetPatchFromCoord(kNext / _nv, kNext % _nv);
  KEL_NULLTRAP(patch);
  KEL_NULLTRAP(nextPatch);
  KelM2TuvPatchParam start, end, nextStart, nextEnd;
  vedge->GetEndPatchParams(this, patch, start, end);
  next->GetEndPatchParams(this, nextPatch, nextStart, nextEnd);
  // The boundary leaves a v-edge at its end when the orientation in the face is 1, and at its
  // start otherwise. For the next v-edge it is the other way round. Mixing them up would stretch
  // the skip over the v-edges themselves.
  const KelM2TuvPatchParam& leaving = vedge->GetOrientationInMFace(this) == 1 ? end : start;
  const KelM2TuvPatchParam& entering = next->GetOrientationInMFace(this) == 1 ? nextStart : nextEnd;
  KelM2TuvSurfaceSkip::AddSkipsBetween(this, leaving, entering, gaps);
}

KelListPtrKelM2TuvSurfaceSkip* KelM2TuvFace::L6BuildVFacesAllocTLSSkip(int nu, int nv) const {
  // An empty grid gives null, which L6BuildVFaces takes as a failure. The array must be released
  // with delete[], as its unique_ptr does.
  if (nu * nv < 1) return nullptr;
  return new KelListPtrKelM2TuvSurfaceSkip[nu * nv];
}

// A skip that lies on no patch of the grid has no list to go to: it is deleted with the gap
// list instead of being left behind.
void KelM2TuvFace::L6BuildVFacesSetTLSSkip(KelListPtrKelM2TuvSurfaceSkip* skips, KelListPtrKelM2TuvSurfaceSkip& gaps) {
  const int size = _nu * _nv;
  for (int n = 1; n <= gaps.Size(); ++n) {
    KelM2TuvSurfaceSkip* skip = gaps[n];
    const int k = skip ? skip->GetPatchIndex() : -1;
    // Ownership goes to the list of the patch. On a grid of 2 by 3 the indices 0 to 5 have one.
    // Without an array each skip is deleted, and a null entry takes the same branch, where delete
    // does nothing.
    if (skips && k >= 0 && k < size)
      skips[k].Append(skip);
    else
      delete skip;
  }
  // The list still points to skips that now belong elsewhere or are gone, so it must be emptied.
  gaps.RemoveAll(0);
}

KelM2TuvVFace*** KelM2TuvFace::L6BuildVFacesAllocTVFace(int nu, int nv) const {
  if (nu * nv < 1) return nullptr;
  auto*** table = new KelM2TuvVFace**[nu];
  // The empty parentheses set each pointer to null. The later steps read a null slot as a patch
  // without a virtual face.
  for (int i = 0; i < nu; ++i) table[i] = new KelM2TuvVFace*[nv]();
  return table;
}

// Works in two passes over the grid: the first creates the virtual faces and starts their
// contours, the second makes the couples. The corrector runs between them because it needs the
// results of the first pass for all patches. The first error stops both passes and leaves its
// patch in ei and ej.
int KelM2TuvFace::L6BuildVFacesMakeContours_STLVED(STLVED_t* table, KelListPtrKelM2TuvSurfaceSkip* skips, int& ei,
                                                   int& ej, KelError** error) {
  ei = ej = -1;
  KEL_NULLTRAP(_surface);
  KEL_NULLTRAP(_vFaces);
  KelM2TuvPatchService* service = GetPatchService();
  KEL_NULLTRAP(service);
  if (KelM2TuvVars::KelM2TuvSplitMakeContours != 2) return 0;
  KelM2TuvObjects* noList = nullptr;
  auto listOf = [&](int k) { return table ? table->List(k) : noList; };
  auto skipsOf = [&](int k) { return skips ? &skips[k] : nullptr; };
  int id = 0;
  auto fail = [&](KelError* caught, int i, int j) {
    // A nonzero id is also what ends the loops, since both conditions test it.
    id = HandOver(caught, error);
    ei = i;
    ej = j;
  };

  for (int i = 0; i < _nu && !id; ++i) {
    for (int j = 0; j < _nv && !id; ++j) {
      if (IsMethodTraceActive()) OutStr("::L6BuildVFacesMakeContours_STLVED [%d,%d]/[%d,%d]\n", i, j, _nu, _nv);
      const int k = IJT(i, j);
      KelM2TuvPatch* patch = service->GetPatchFromCoord(i, j);
      // A patch with neither v-edges nor skips keeps its null slot. It is left to
      // L6BuildFullVFaces, which decides whether it lies inside the face.
      if (!patch || (IsListEmpty(listOf(k)) && IsSkipListEmpty(skipsOf(k)))) continue;
      unsigned char full = 0;
      auto* vface = new KelM2TuvVFace(GetEngine(), this, patch, GetSurfOri(), full);
      try {
        // An empty list is passed as null here, when only skips cross the patch. A full virtual
        // face differs: it gets a real list with no entries.
        vface->MakeContoursInit(IsListEmpty(listOf(k)) ? nullptr : listOf(k));
      } catch (KelError* caught) {
        fail(caught, i, j);
        delete vface;
        // The pointer is cleared after the delete because it is stored in the grid just below,
        // which DeleteVFaces goes through later.
        vface = nullptr;
      }
      _vFaces[i][j] = vface;
    }
  }

  // The moved v-edge ends of the first phase get their p-curves before the borders are made.
  if (KelM2TuvEngine* engine = GetEngine()) {
    KelM2TuvObjects analysers;
    KelM2TuvEngineServices::Get().GetOrMakeAnalyserCollector(engine)->Select(analysers, M2TuvAnalyserStatus_GOBP);
    if (analysers.Size() > 0) KelM2TuvObjectAnalyserCorrector(analysers, M2TuvAnalyserStatus_GOBP).RunCorrector();
  }

  for (int i = 0; i < _nu && !id; ++i) {
    for (int j = 0; j < _nv && !id; ++j) {
      if (IsMethodTraceActive()) OutStr("::L6BuildVFacesMakeContours_STLVED [%d,%d]/[%d,%d]\n", i, j, _nu, _nv);
      const int k = IJT(i, j);
      KelM2TuvVFace* vface = _vFaces[i][j];
      // A null slot means that the first pass passed over this patch, so there are no contours to
      // complete.
      if (!vface || (IsListEmpty(listOf(k)) && IsSkipListEmpty(skipsOf(k)))) continue;
      try {
        vface->MakeContoursCouples(skipsOf(k));
      } catch (KelError* caught) {
        fail(caught, i, j);
        delete vface;
        // The slot must not keep the deleted virtual face, as the grid outlives this failure until
        // the caller clears it.
        _vFaces[i][j] = nullptr;
      }
    }
  }
  return id;
}

// Fills the slots left null, in grid order. A virtual face made here counts at once as a neighbour
// for the patches after it, so full faces spread from the boundary inwards and the result depends
// on the order of the scan.
int KelM2TuvFace::L6BuildFullVFaces(int& ei, int& ej, KelError** error) {
  ei = ej = -1;
  KelM2TuvPatchService* service = GetPatchService();
  KEL_NULLTRAP(service);
  KEL_NULLTRAP(_vFaces);
  const int trace = IsMethodTraceActive() ? 1 : 0;
  int id = 0;
  for (int i = 0; i < _nu && !id; ++i) {
    for (int j = 0; j < _nv && !id; ++j) {
      KelM2TuvPatch* patch = service->GetPatchFromCoord(i, j);
      if (!patch || _vFaces[i][j]) continue;
      if (trace)
        OutStr("::L6BuildFullVFaces [%d,%d]/[%d,%d] (Legend : S=Scanned,NS=NotScanned,F=FullSide,NF=NotFullside)\n", i,
               j, _nu, _nv);
      bool can = false;
      try {
        // The test throws when the neighbours contradict each other, so it stands under the same
        // error handling as the construction.
        can = CanWeBuildFullVFaceOn(i, j, trace);
      } catch (KelError* caught) {
        id = HandOver(caught, error);
      }
      bool made = true;
      if (!id && can) made = MakeFullVFace(patch, error, id);
      if (id || !made) {
        ei = i;
        ej = j;
      }
    }
  }
  return id;
}

// Keeps two cases apart that both give a null neighbour: exists is false where the grid ends, and
// true where there is a patch without a virtual face so far.
void KelM2TuvFace::CanWeBuildFullVFaceOn_GetAdj(int i, int j, KelM2TuvVFace* adjacent[4], bool exists[4]) const {
  for (int side = 0; side < 4; ++side) {
    int ai = i, aj = j;
    exists[side] = GetAdjCoord(side, ai, aj);
    adjacent[side] = exists[side] && _vFaces ? _vFaces[ai][aj] : nullptr;
  }
}

void KelM2TuvFace::CanWeBuildFullVFaceOn_Nb(int i, int j, int trace, KelM2TuvVFace* const adjacent[4],
                                            const bool exists[4], int& nScanned, int& nNotScanned, int& nFullSide,
                                            int& nExisting) {
  static const char* const letters = "WSEN";
  nScanned = nNotScanned = nFullSide = nExisting = 0;
  // Tells which neighbours the scan has already been to. In the middle of a 3 by 3 grid these are
  // sides 0 and 3. Sides 1 and 2 lie ahead, except in the last row or column, where a neighbour
  // that still exists is reached by wrapping round to a patch visited earlier.
  const bool passed[4] = {j > 0, i == _nu - 1, j == _nv - 1, i > 0};
  for (int side = 0; side < 4; ++side) {
    const char* verdict = "";
    if (exists[side]) {
      ++nExisting;
      if (!adjacent[side]) {
        verdict = passed[side] ? "S." : "NS.";
        // An empty patch already passed was found not to be inside the face, while one still ahead
        // is merely undecided. The two must be counted apart, since only the first speaks against
        // a full virtual face.
        ++(passed[side] ? nScanned : nNotScanned);
      } else {
        unsigned char degenerate = 0;
        // The neighbour is asked about its side that faces this patch, hence the opposite number.
        // One couple along that side, not degenerate, shows that the face goes on across it.
        const int single = adjacent[side]->GetSingleCoupleOnSide(OppositePatchSide(side), 0.05, degenerate);
        const bool fullSide = single && !degenerate;
        verdict = fullSide ? "F." : "NF.";
        if (fullSide) ++nFullSide;
      }
    }
    if (trace) OutStr("%c VFadjCanExist=%d %s ", letters[side], exists[side] ? 1 : 0, verdict);
  }
  if (trace) OutStr("\n");
}

// Accepts a patch when its full sides and the undecided ones account for enough of the four. One
// full side needs all three others undecided. With two or three full sides, one side may be of
// another kind, missing for example: 2 full and 1 undecided pass, 1 full and 2 undecided do not.
bool KelM2TuvFace::CanWeBuildFullVFaceOn_StandardCase(int nFullSide, int nNotScanned) {
  if (nFullSide == 4) return true;
  if (nFullSide == 1) return nNotScanned == 3;
  if (nFullSide == 2) return nNotScanned == 1 || nNotScanned == 2;
  if (nFullSide == 3) return nNotScanned == 0 || nNotScanned == 1;
  return false;
}

bool KelM2TuvFace::CanWeBuildFullVFaceOn(int i, int j, int trace) {
  KelM2TuvVFace* adjacent[4];
  bool exists[4];
  CanWeBuildFullVFaceOn_GetAdj(i, j, adjacent, exists);
  int nScanned = 0, nNotScanned = 0, nFullSide = 0, nExisting = 0;
  CanWeBuildFullVFaceOn_Nb(i, j, trace, adjacent, exists, nScanned, nNotScanned, nFullSide, nExisting);
  if (CanWeBuildFullVFaceOn_StandardCase(nFullSide, nNotScanned)) return true;

  const int degen = GetBoundDegenerescence();
  // The value 128 stands for no known degeneration, and each side then counts as not degenerated,
  // whatever bits are set.
  const bool known = degen != 128;
  // Side 0 tests bit 8, side 1 bit 4, side 2 bit 2 and side 3 bit 1. A value of 10 therefore marks
  // sides 0 and 2.
  auto degenerated = [&](int side) { return known && (degen & (8 >> side)) != 0; };
  const bool closedV = _surface && _surface->IsConfusedV(j);
  const bool closedU = _surface && _surface->IsConfusedU(i);
  const bool alongV = closedV || degenerated(0) || degenerated(2);
  const bool alongU = closedU || degenerated(1) || degenerated(3);
  // In a single column only two neighbours may exist, so the standard counts are out of reach: two
  // full sides with none undecided are refused there. They are accepted here when the surface is
  // closed or degenerated across the column. The single row below is handled in the same way.
  if (nFullSide == 1 && _nv == 1 && alongV && nExisting == 2 && nNotScanned == 1) return true;
  if (nFullSide == 2 && _nv == 1 && alongV && nExisting == 2) return true;
  if (nFullSide == 1 && _nu == 1 && alongU && nExisting == 2 && nNotScanned == 1) return true;
  if (nFullSide == 2 && _nu == 1 && alongU && nExisting == 2) return true;
  // With three neighbours the patch touches one end of the grid. It is accepted if the surface is
  // closed in that direction and the side at that end is degenerated, so that no real boundary is
  // missing there.
  if (nFullSide >= 1 && nFullSide <= 3 && nExisting == 3) {
    if (closedV && j == 0 && degenerated(0)) return true;
    if (closedU && i == _nu - 1 && degenerated(1)) return true;
    if (closedV && j == _nv - 1 && degenerated(2)) return true;
    if (closedU && i == 0 && degenerated(3)) return true;
  }
  // Reached only when no accepting case applied. Two full sides with two passed empty ones end
  // here, whereas three full sides with one passed empty one were accepted above.
  if (nFullSide >= 1 && nScanned >= 1) {
    // The patch lies between the face's inside and a region already found outside it: no
    // full virtual face fits, and leaving it empty would leave a hole in the face's host faces.
    if (IsErrTraceActive()) ErrStr("::CanWeBuildFullVFaceOn: invalid configuration.\n");
    KelUnicodeString text("KelM2TuvFace::CanWeBuildFullVFaceOn : invalid configuration on patch ");
    AddStrIJ(i, j, text);
    KelM2TuvThrowError_InputErrorInvalidDomain_MFA(this, text.ConvertToChar());
  }
  return false;
}

// Answers false and sets id when the construction fails. With a null patch or no grid it answers
// false and leaves id alone.
bool KelM2TuvFace::MakeFullVFace(KelM2TuvPatch* patch, KelError** error, int& id) {
  if (!patch || !_vFaces) return false;
  unsigned char full = 1;
  auto* vface = new KelM2TuvVFace(GetEngine(), this, patch, GetSurfOri(), full);
  KelM2TuvObjects empty(2);
  bool done = true;
  try {
    // The value 0 makes the contours in one call. Any other value runs the two phases one after
    // the other, with no corrector between them.
    if (KelM2TuvVars::KelM2TuvSplitMakeContours == 0) {
      vface->MakeContours(&empty, nullptr);
    } else {
      vface->MakeContoursInit(&empty);
      vface->MakeContoursCouples(nullptr);
    }
  } catch (KelError* caught) {
    id = HandOver(caught, error);
    delete vface;
    vface = nullptr;
    done = false;
  }
  // The slot is set on failure as well, to null, so that it does not point to the deleted virtual
  // face.
  SetTVFace(patch->GetRow(), patch->GetColumn(), vface);
  return done;
}

// Must run after the full virtual faces are built, because it copies the pointers from the grid as
// they stand. A neighbour patch with an empty slot is passed on as null, and a side without patch
// is not set.
void KelM2TuvFace::L6BuildVFacesSetAdjVFaces() {
  ForEachVFace([&](KelM2TuvVFace* vface) {
    KelM2TuvPatch* adjacent[4];
    GetAdjPatches(vface->GetPatch(), adjacent);
    for (int side = 0; side < 4; ++side) {
      KelM2TuvPatch* patch = adjacent[side];
      const int i = patch ? patch->GetRow() : -1, j = patch ? patch->GetColumn() : -1;
      if (i >= 0 && i < _nu && j >= 0 && j < _nv) vface->SetAdjVFace(side, _vFaces[i][j]);
    }
    return true;
  });
}

// Runs the steps in a fixed order: lists, gaps, skips per patch, a new grid, contours, full
// virtual faces, neighbours. Each step hands its error back instead of throwing, so that the
// temporary tables are released and the message is put together in one place before the error is
// raised again.
void KelM2TuvFace::L6BuildVFaces() {
  if (IsMethodTraceActive()) OutMethod1("::L6BuildVFaces");
  std::unique_ptr<STLVED_t> table(L6BuildVFacesAlloc_STLVED(_nu, _nv));
  KelListPtrKelM2TuvSurfaceSkip gaps;
  std::unique_ptr<KelListPtrKelM2TuvSurfaceSkip[]> skips;
  KelError* listError = nullptr;
  KelError* skipError = nullptr;
  KelError* contourError = nullptr;
  KelError* fullError = nullptr;
  int ei = -1, ej = -1;
  bool failed = !table;
  if (!failed && L6BuildVFacesFill_STLVED(table.get(), &listError)) failed = true;
  if (!failed && L6BuildVFacesFillLSSkip_STLVED(table.get(), gaps, &skipError)) failed = true;
  if (!failed && gaps.Size() > 0) {
    skips.reset(L6BuildVFacesAllocTLSSkip(_nu, _nv));
    if (!skips) failed = true;
    // Also called when the allocation failed: without an array it deletes the collected skips,
    // which nothing else would do.
    L6BuildVFacesSetTLSSkip(skips.get(), gaps);
  }
  if (!failed) {
    // The earlier grid goes before its pointer is overwritten. From here on a repeated run starts
    // with empty slots.
    DeleteVFaces();
    _vFaces = L6BuildVFacesAllocTVFace(_nu, _nv);
    if (!_vFaces) failed = true;
  }
  if (!failed && L6BuildVFacesMakeContours_STLVED(table.get(), skips.get(), ei, ej, &contourError)) failed = true;
  if (!failed) {
    int fi = -1, fj = -1;
    L6BuildFullVFaces(fi, fj, &fullError);
  }
  // An error in the full virtual faces does not set failed, so it is tested separately. The
  // neighbours would otherwise be taken from an unfinished grid.
  if (!failed && !fullError) {
    L6BuildVFacesSetAdjVFaces();
    // On a grid of one patch an empty slot means that the face has no virtual face at all, so it
    // is marked as not OK without an error.
    if (_nu * _nv == 1 && !_vFaces[0][0]) SetStillOK(0);
  }
  // Whatever happened, the lists and the skips live only during this step.
  table.reset();
  skips.reset();
  if (IsMethodTraceActive()) OutMethod2("::L6BuildVFaces");

  // At most one of the four is set, because a step runs only if those before it succeeded.
  KelError* caught = listError ? listError : skipError ? skipError : contourError ? contourError : fullError;
  if (!caught) {
    // A failure without a caught error comes from an allocation that gave null, as for an empty
    // grid, and is reported as an internal error.
    if (failed) KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvFace::L6BuildVFaces");
    return;
  }
  KelUnicodeString text;
  TraceThis(text, nullptr, nullptr);
  text.Append(" : KelM2TuvFace::L6BuildVFaces");
  if (caught == listError) {
    text.Append(" : KO TLVEdge");
  } else if (caught == skipError) {
    text.Append(" : KO LSSkip");
  } else if (caught == contourError) {
    text.Append(" : KO VFace ");
    AddStrIJ(ei, ej, text);
    // After a contour error the grid is only partly built, so it is dropped as a whole.
    DeleteVFaces();
  } else {
    text.Append(" : new error");
  }
  if (IsErrTraceActive()) ErrStr("%s\n", text.ConvertToChar());
  // The text is kept in the face because the error is given a plain character pointer. The local
  // string is gone once the throw leaves this method.
  _errorText = text;
  KelM2TuvThrowError(caught, _errorText.ConvertToChar(), nullptr);
}
