/*
 * Holds the input of a migrated face, its surface and loops, and the grid of virtual faces from
 * which its results are read. Questions about the input go from the face to its loops, their edges
 * and their p-curves; positions count from 1, and 0 means not found. The grid counts from 0:
 * MakeTVFaces makes it, SetTVFace fills it, and the face owns what it holds. ForgetLinked must
 * hear of a linked object that goes away, because loops, father shell and surface are held as
 * plain pointers.
 */
#include "KelM2TuvFace.h"

#include <functional>
#include <memory>

#include "KelGeoTypeCodes.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvExoticManager.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvFaceAnalyser.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvPCurve.h"
#include "KelM2TuvPatchService.h"
#include "KelM2TuvShellAccess.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceText.h"
#include "KelM2TuvUGData.h"
#include "KelM2TuvVFace.h"
#include "KelM2TuvVars.h"
#include "KelMMMFace.h"
#include "KelNullTrap.h"
#include "KelPCurve.h"
#include "KelSurface.h"

KEL_IMPLEMENT_CLASS(KelM2TuvFace, KelM2TuvMigrObject)

KelM2TuvFace::KelM2TuvFace(KelM2TuvEngine* engine, KelMMMFace* mface, uint64_t key)
    : KelM2TuvMigrObject(engine, mface, KelM2TuvTypeMFA, key), _loops(nullptr) {
  // Under the mode "GeometryOnly" the face is recorded as geometry only; the engine's
  // collector keeps the analyser that reports it.
  if (KelM2TuvVars::KelM2TuvGeometryOnly) {
    // The analyser is destroyed at the end of the block unless Analyse answers true; release then
    // leaves it to its keeper. This runs before the loop list exists, when GetNbLoop answers 0.
    std::unique_ptr<KelM2TuvFaceAnalyser> analyser(
        new KelM2TuvFaceAnalyser(engine, this, _currentLevel, M2TuvAnalyserStatus_MFGeometryOnly));
    if (analyser->Analyse()) analyser.release();
  }
  _loops = new KelM2TuvObjects;
  SetStillOK(1);
  _flags.Set(FlagMigrateDone | FlagVFMigrated | FlagExotic, 0);
}

KelM2TuvFace::~KelM2TuvFace() {
  // Goes first, while the loops to which its UG data may point still exist.
  delete _exoticManager;
  _exoticManager = nullptr;
  delete _loops;
  _loops = nullptr;
  DeleteVFaces();
  _surface = nullptr;
  _targetShell = nullptr;
  _fatherShell = nullptr;
  _flags.Set(FlagVFMigrated, 0);
  _currentLevel = -1;
  // Only loops added as owned are destroyed. They stood in the face's list too, which says nothing
  // about ownership.
  if (_ownedLoops) {
    for (int i = 1; i <= _ownedLoops->Size(); ++i) delete (*_ownedLoops)[i];
    delete _ownedLoops;
    _ownedLoops = nullptr;
  }
}

void KelM2TuvFace::AddLoop(KelM2TuvLoop* loop, unsigned char owned) {
  KEL_NULLTRAP(_loops);
  if (!loop) return;
  // The loop's index is its position in the face's list. Code that takes loops out has to renumber
  // the rest, as ForgetLinked does.
  loop->SetIndex(_loops->Append(loop));
  if (!owned) return;
  if (!_ownedLoops) _ownedLoops = new KelM2TuvObjects;
  // The second list serves destruction alone; order and lookup use the first.
  _ownedLoops->Append(loop);
}

int KelM2TuvFace::GetNbLoop() const { return _loops ? _loops->Size() : 0; }


// Cuts each pointer the face may hold to the object, which is compared but not kept. A lost loop,
// a lost father shell and a lost surface are handled one after the other, and only the surface
// takes the grid with it.
void KelM2TuvFace::ForgetLinked(KelM2TuvMigrObject* gone) {
  // The loops of a converted two-loop face, loop 2 out of the face's list by then.
  if (_exoticManager && _exoticManager->GetUGData())
    _exoticManager->GetUGData()->ForgetLoop(dynamic_cast<KelM2TuvLoop*>(gone));
  if (_loops && _loops->RemoveEvery(gone)) {
    // A loop left in the owned list would be deleted a second time by the destructor.
    if (_ownedLoops) _ownedLoops->RemoveEvery(gone);
    // The loops behind the gap move up: with A, B and C, losing A makes B number 1 and C number 2.
    for (int i = 1; i <= GetNbLoop(); ++i) GetLoop(i)->SetIndex(i);
  }
  if (_fatherShell && KelM2TuvShellAccess::Get().AsMigrObject(_fatherShell) == gone) _fatherShell = nullptr;
  if (_surface != gone) return;
  // The virtual faces were made from this surface, so they go before the pointer to it is cleared.
  ForgetVFacesOnLostInput();
  for (int i = 1; i <= GetNbLoop(); ++i) {
    KelM2TuvLoop* loop = GetLoop(i);
    for (int e = 1; e <= loop->GetNbEdges(); ++e) {
      const KelM2TuvEdge* edge = loop->GetMED_ind(e);
      const KelM2TuvObjects* pcurves = edge ? edge->GetPCurvesConst() : nullptr;
      for (int p = 1; pcurves && p <= pcurves->Size(); ++p) {
        auto* pcurve = static_cast<KelM2TuvPCurve*>((*pcurves)[p]);
        // P-curves of the face's edges may refer to the same surface. They are found by comparison
        // with the face's own pointer, which is why that one is cleared last.
        if (pcurve && pcurve->GetM2TuvSurface() == _surface) pcurve->SetM2TuvSurface(nullptr);
      }
    }
  }
  _surface = nullptr;
}

KelM2TuvLoop* KelM2TuvFace::GetLoop(int position) const {
  // Null for a position out of range, so loops over the positions may rely on the bound and other
  // callers must test the answer.
  if (position < 1 || position > GetNbLoop()) return nullptr;
  return static_cast<KelM2TuvLoop*>((*_loops)[position]);
}

int KelM2TuvFace::Contains_MLO(const KelM2TuvLoop* loop) const {
  KEL_NULLTRAP(_loops);
  return loop ? _loops->Locate(loop) : 0;
}

// The first loop counts as the outer one. It answers false, and so does a loop that is not in the
// face, whose position is 0.
bool KelM2TuvFace::IsLoopInternal(KelM2TuvLoop* loop) { return Contains_MLO(loop) > 1; }

KelM2TuvLoop* KelM2TuvFace::GetLoopOwning(KelM2TuvEdge* edge) const {
  for (int i = 1; i <= GetNbLoop(); ++i) {
    KelM2TuvLoop* loop = GetLoop(i);
    // An edge shared by two loops is given to the one that comes first in the face.
    if (loop && loop->Contains_med(edge)) return loop;
  }
  return nullptr;
}

int KelM2TuvFace::GetOriLoop(KelM2TuvEdge* edge) const {
  KelM2TuvLoop* loop = edge ? GetLoopOwning(edge) : nullptr;
  // An edge that is null or in no loop gets the orientation 1.
  return loop ? loop->GetOriLoop() : 1;
}

int KelM2TuvFace::MakeEdgeList(KelM2TuvObjects& edges) { return MakeEdgeListConst(edges); }

int KelM2TuvFace::MakeEdgeListConst(KelM2TuvObjects& edges) const {
  // The caller's earlier content is dropped. The edges then follow in loop order and, within a
  // loop, in its own order.
  edges.RemoveAll();
  for (int i = 1; i <= GetNbLoop(); ++i)
    if (const KelM2TuvLoop* loop = GetLoop(i)) edges.Append(*loop->GetEdgesConst());
  return 0;
}

namespace {

// " : (" the edge's text ")".
void ErrEdgeLine(const KelM2TuvFace& face, const char* message, const KelM2TuvEdge* edge) {
  KelUnicodeString text;
  edge->TraceThis(text, " : (", ")");
  face.ErrObjectLevel("%s%s\n", message, text.ConvertToChar());
}

}  // namespace

// Answers the side of the edge in the first loop that knows it, and 2 when none does.
short KelM2TuvFace::GetMEDOrientation(const KelM2TuvEdge* edge) const {
  if (!edge) return 2;
  if (GetNbLoop() == 0) {
    ErrEdgeLine(*this, "::GetMEDOrientation : error : MFACE_WITHOUT_MLOOP", edge);
    return 2;
  }
  for (int i = 1; i <= GetNbLoop(); ++i) {
    const KelM2TuvLoop* loop = GetLoop(i);
    const int position = loop ? loop->Contains_med(edge) : 0;
    if (!position) continue;
    const short side = loop->GetMEDside_ind(position);
    // A loop that holds the edge without a known side does not end the search; another loop may
    // know it.
    if (side != 2) return side;
  }
  KelUnicodeString message("::GetMEDOrientation : ");
  message.Append(GetMerrorText());
  message.Append(" : KelSideUnknown");
  ErrEdgeLine(*this, message.ConvertToChar(), edge);
  return 2;
}

short KelM2TuvFace::GetMEDOrientationAndIndexes(const KelM2TuvEdge* edge, int& loopIndex, int& edgeIndex) const {
  loopIndex = 0;
  edgeIndex = 0;
  if (!edge) return 2;
  if (GetNbLoop() == 0) {
    ErrEdgeLine(*this, "::GetMEDOrientationAndIndexes : error : MFACE_WITHOUT_MLOOP", edge);
    return 2;
  }
  for (int i = 1; i <= GetNbLoop(); ++i) {
    const KelM2TuvLoop* loop = GetLoop(i);
    const int position = loop ? loop->Contains_med(edge) : 0;
    if (!position) continue;
    loopIndex = i;
    edgeIndex = position;
    // Unlike GetMEDOrientation, the first loop holding the edge decides even if its side is 2.
    // Nonzero indexes with side 2 therefore mean found but without a side, and zero indexes mean
    // not found.
    return loop->GetMEDside_ind(position);
  }
  return 2;
}

int KelM2TuvFace::GetAvailableLPC_MFA(KelListPtrKelPCurve& pcurves, KelRawCollint& orientations, int loopIndex) {
  KelM2TuvLoop* loop = GetLoop(loopIndex);
  if (!loop) return 0;
  loop->GetAvailableLPC_LOO(pcurves, orientations);
  // The loop index itself is the sign of success, since 0 is no valid position. It does not say
  // whether any p-curve was found.
  return loopIndex;
}

void KelM2TuvFace::Unlink() {
  for (int i = 1; i <= GetNbLoop(); ++i)
    if (KelM2TuvLoop* loop = GetLoop(i)) loop->Unlink();
}

// The loop leaves its edges' incident loops the way the matter-side walk expects them: the
// last incident loop takes the freed slot.
int KelM2TuvFace::SuppressThinInternalLoop(KelM2TuvLoop*& loop) {
  // Serves as membership test, as place of removal and as answer; a loop that is not in the face
  // changes nothing.
  const int position = Contains_MLO(loop);
  if (position == 0) return 0;
  // The edges' incident loops are only adjusted under the matter-side check; otherwise they are
  // left as they are.
  if (KelM2TuvVars::KelM2TuvMatterSideCheck > 0) {
    for (int e = 1; e <= loop->GetNbEdges(); ++e) {
      KelM2TuvEdge* edge = loop->GetMED_ind(e);
      if (!edge) continue;
      const int n = edge->GetNbIncidentLoop();
      int k = 0;
      // The later slot wins if the loop fills both. An edge that occurs twice in the loop is met
      // twice: the first pass frees slot 2 and lowers the count to 1, the second frees slot 1 and
      // lowers it to 0.
      for (int slot = 1; slot <= 2 && slot <= n; ++slot)
        if (edge->GetIncidentLoop(slot) == loop) k = slot;
      if (k == 0) continue;
      if (n <= 2) {
        // Keeps the used slots together. With two loops and this one in slot 1, the other moves to
        // slot 1, slot 2 becomes null and the count 1.
        if (k != n) edge->SetIncidentLoop(k, edge->GetIncidentLoop(n));
        edge->SetIncidentLoop(n, nullptr);
      } else {
        // A non-manifold edge keeps no loop beyond the second slot to move.
        edge->SetIncidentLoop(k, nullptr);
      }
      edge->SetNbIncidentLoop(n - 1);
    }
  }
  // The loop leaves the face's list but is not destroyed. If it was added as owned, the destructor
  // still frees it.
  _loops->RemovePosition(position);
  // A face must keep at least one loop, so taking out the last one is an internal error and ends
  // in a throw.
  if (_loops->Size() < 1) {
    if (IsErrTraceActiveAtCreation()) ErrObjectLevel(" : no loop left in mface \n");
    KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvFace::Suppress : _loops->Size() < 1");
  }
  return position;
}

void KelM2TuvFace::GetAvailableSurfaces(KelListPtrKelSurface& surfaces) {
  // The surface is required here, whereas GetPatchService and GetSurfOri answer null or 0 without
  // one.
  KEL_NULLTRAP(_surface);
  _surface->GetAvailableGeometry(surfaces);
}

KelM2TuvPatchService* KelM2TuvFace::GetPatchService() const { return _surface ? _surface->GetPatchService() : nullptr; }

int KelM2TuvFace::GetSurfOri() const { return _surface ? _surface->GetOrientation() : 0; }

int KelM2TuvFace::GetBoundDegenerescence() {
  KelM2TuvPatchService* service = GetPatchService();
  return service ? service->GetDegenBounds() : 128;
}

// An iso in U runs along V: the surface must close in V for the face to close on it.
bool KelM2TuvFace::IsSurfaceClosedOn(const KelIsoParameter& iso) const {
  if (!_surface) return false;
  // The argument is the direction in which the surface closes, 1 for U and 2 for V. An iso other
  // than U is taken as one in V.
  return _surface->IsPeriodicAlong(iso == KelIsoParamU ? 2 : 1);
}

namespace {

// One step across the side of patch (i, j) of an nu x nv grid, wrapping across the seam where
// the surface's confusion flags close the grid.
bool StepAcrossSide(const KelM2TuvSurface* surface, int nu, int nv, int side, int& i, int& j) {
  // The coordinates are written only on success, so after a false answer i and j still name the
  // starting patch.
  if (side < 0 || side > 3) return false;
  int ni = i;
  int nj = j;
  // Sides 0 and 2 step back and forward in j, sides 3 and 1 back and forward in i. Only one
  // coordinate moves, so at most one of the two seams below can be crossed.
  switch (side) {
    case 0:
      --nj;
      break;
    case 1:
      ++ni;
      break;
    case 2:
      ++nj;
      break;
    default:
      --ni;
      break;
  }
  const bool iInside = ni >= 0 && ni < nu;
  const bool jAcrossSeam = nj == -1 || nj == nv;
  // Adding nv first keeps the remainder from being negative. With nv = 4, a step to -1 gives 3 and
  // a step to 4 gives 0.
  if (iInside && jAcrossSeam && surface && surface->IsConfusedU(ni)) nj = (nj + nv) % nv;
  const bool jInside = nj >= 0 && nj < nv;
  const bool iAcrossSeam = ni == -1 || ni == nu;
  if (jInside && iAcrossSeam && surface && surface->IsConfusedV(nj)) ni = (ni + nu) % nu;
  // A coordinate that crossed an open border was not wrapped and is still outside, so there is no
  // neighbour.
  if (ni < 0 || ni >= nu || nj < 0 || nj >= nv) return false;
  i = ni;
  j = nj;
  return true;
}

}  // namespace

bool KelM2TuvFace::GetAdjCoord(int side, int& i, int& j) const { return StepAcrossSide(_surface, _nu, _nv, side, i, j); }

// On the patch service's own grid: the neighbours are asked before the face's grid of virtual
// faces is made.
void KelM2TuvFace::GetAdjPatches(KelM2TuvPatch* patch, KelM2TuvPatch* adjacent[4]) const {
  // Cleared before the tests, so the caller can read all four entries even when the patch or the
  // service is missing. A null entry then means no neighbour.
  for (int side = 0; side < 4; ++side) adjacent[side] = nullptr;
  KelM2TuvPatchService* service = GetPatchService();
  if (!patch || !service) return;
  for (int side = 0; side < 4; ++side) {
    // Taken afresh for each side, because StepAcrossSide moves the coordinates it is given.
    int i = patch->GetRow();
    int j = patch->GetColumn();
    if (StepAcrossSide(_surface, service->GetNu(), service->GetNv(), side, i, j))
      adjacent[side] = service->GetPatchFromCoord(i, j);
  }
}

void KelM2TuvFace::MakeTVFaces(int nu, int nv) {
  // The old grid must go while _nu and _nv still hold its own size, since DeleteVFaces walks by
  // them.
  DeleteVFaces();
  if (nu < 0 || nv < 0)
    KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvFace::MakeTVFaces : nu < 0 || nv < 0");
  _nu = nu;
  _nv = nv;
  // The empty parentheses set every entry to null, which is how a free slot is recognised. A size
  // of 0 still allocates one entry, so even an empty grid has a pointer and differs from no grid.
  _vFaces = new KelM2TuvVFace**[nu > 0 ? nu : 1]();
  for (int i = 0; i < nu; ++i) _vFaces[i] = new KelM2TuvVFace*[nv > 0 ? nv : 1]();
}

void KelM2TuvFace::SetTVFace(int i, int j, KelM2TuvVFace* vface) {
  if (!_vFaces || i < 0 || i >= _nu || j < 0 || j >= _nv)
    KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvFace::SetTVFace : slot outside the grid");
  // The slot owns its virtual face, so a replaced one is deleted. Storing the same pointer again
  // must not delete it, and storing null empties the slot.
  if (_vFaces[i][j] != vface) delete _vFaces[i][j];
  _vFaces[i][j] = vface;
}

// Visits the filled slots row by row until the visitor answers false, which ends the whole walk
// and not just the row. Without a grid nothing is visited.
void KelM2TuvFace::ForEachVFace(const std::function<bool(KelM2TuvVFace*)>& visit) const {
  for (int i = 0; _vFaces && i < _nu; ++i)
    for (int j = 0; j < _nv; ++j)
      if (_vFaces[i][j] && !visit(_vFaces[i][j])) return;
}

KelM2TuvVContour* KelM2TuvFace::GetContourOwning(KelM2TuvVEdge* vedge) {
  KelM2TuvVContour* owning = nullptr;
  ForEachVFace([&](KelM2TuvVFace* vface) {
    owning = vface->FindContourOfVEdge(vedge);
    // True asks for the next virtual face, so the walk goes on only while no contour has been
    // found.
    return owning == nullptr;
  });
  return owning;
}

int KelM2TuvFace::MFSuppressVE(KelM2TuvVEdge* vedge, KelM2TuvVEdge* before, KelM2TuvVEdge* after) {
  int answer = 0;
  for (int i = 0; _vFaces && i < _nu; ++i) {
    for (int j = 0; j < _nv; ++j) {
      KelM2TuvVFace* vface = _vFaces[i][j];
      if (!vface) continue;
      const int replaced = vface->SuppressVEdgeInContours(vedge, before, after);
      if (replaced == 0) continue;
      // The first replacement in row order gives the answer; later ones are still carried out but
      // not reported.
      if (answer == 0) answer = replaced;
      // Leaves row i only, so one virtual face per row is changed and the following rows are still
      // searched. Hits at (0,1) and (2,0) are both replaced, and the answer is that of (0,1).
      break;
    }
  }
  return answer;
}

bool KelM2TuvFace::IsFatherOf(KelFace* face) {
  bool owns = false;
  ForEachVFace([&](KelM2TuvVFace* vface) {
    owns = vface->OwnsKelFace(face);
    return !owns;
  });
  return owns;
}

KelM2TuvMigrObject* KelM2TuvFace::GetFatherOf(KelFace* face) { return IsFatherOf(face) ? this : nullptr; }

void KelM2TuvFace::GetResultingCells(KelListPtrKelCell& cells) {
  if (!_vFaces) return;
  ForEachVFace([&](KelM2TuvVFace* vface) {
    vface->GetResultingFaces(cells);
    return true;
  });
  // The engine's check gets the list after the last virtual face has added to it, so cells the
  // caller had put in before are in it too. A face without a grid does not reach this call.
  if (KelM2TuvEngine* engine = GetEngine()) KelM2TuvEngineServices::Get().CheckGRC(engine, this, cells);
}

void KelM2TuvFace::ForgetVFacesOnLostInput() {
  if (!_vFaces) return;
  DeleteVFaces();
  // Set only when a grid was really dropped, which tells a face that lost its results from one
  // that had none yet.
  _inputLostAfterGrid = true;
}

void KelM2TuvFace::DeleteVFaces() {
  if (!_vFaces) return;
  // Walks by the size with which the grid was made, so _nu and _nv may change only after this.
  for (int i = 0; i < _nu; ++i) {
    for (int j = 0; j < _nv; ++j) delete _vFaces[i][j];
    delete[] _vFaces[i];
  }
  delete[] _vFaces;
  // Makes a second call harmless. The sizes keep their values, so code that reads the grid must
  // test this pointer and not the sizes.
  _vFaces = nullptr;
}

bool KelM2TuvFace::GetCylinderSupports(KelSurface*& first, KelSurface*& second) {
  // Both stay null unless the answer is true; a single cylinder beside another kind of surface is
  // not handed out.
  first = second = nullptr;
  if (!_surface) return false;
  KelListPtrKelSurface surfaces;
  _surface->GetAvailableGeometry(surfaces);
  if (surfaces.Size() != 2) return false;
  for (int s = 1; s <= 2; ++s)
    if (!surfaces[s] || surfaces[s]->GetTypeId() != KelCylinderTypeCode) return false;
  first = surfaces[1];
  second = surfaces[2];
  return true;
}

namespace {

// Whether the p-curves after the first lie on the first one's cylinder (1), on the other
// cylinder (0, the first such answer decides) or on neither (-1); the first p-curve itself
// must lie on one of the two.
int LaterPCurvesOnFirstCylinder(const KelListPtrKelPCurve& pcurves, KelSurface* cylinder1, KelSurface* cylinder2) {
  if (pcurves.Size() == 0 || !pcurves[1]) return -1;
  KelSurface* own = pcurves[1]->GetSurface();
  // The first p-curve tells which cylinder is meant by "own"; if it lies on neither, the later
  // ones are not looked at.
  if (own != cylinder1 && own != cylinder2) return -1;
  KelSurface* other = own == cylinder1 ? cylinder2 : cylinder1;
  int answer = -1;
  for (int p = 2; p <= pcurves.Size(); ++p) {
    KelSurface* surface = pcurves[p] ? pcurves[p]->GetSurface() : nullptr;
    if (surface == own) answer = 1;
    // Overrides an earlier 1. With the first p-curve on cylinder 1, later ones on 1 and then 2
    // answer 0, and one on 1 alone answers 1.
    if (surface == other) return 0;
  }
  return answer;
}

}  // namespace

bool KelM2TuvFace::IsMEdgeOnBothCylindricalSurfaces(KelM2TuvEdge* edge) {
  if (!edge || GetNbLoop() != 1 || !_surface) return false;
  KelSurface* cylinder1 = nullptr;
  KelSurface* cylinder2 = nullptr;
  if (!GetCylinderSupports(cylinder1, cylinder2) || !GetLoop(1)) return false;
  KelListPtrKelPCurve pcurves;
  KelRawCollint orientations;
  edge->GetAvailableLPC_MED(pcurves, orientations);
  return LaterPCurvesOnFirstCylinder(pcurves, cylinder1, cylinder2) == 1;
}

short KelM2TuvFace::IsMFaceMonoLoopWithCylindricSupport() {
  // The cache is valid when it is 0 or 1; another value means not computed yet. Once stored, the
  // answer does not follow later changes of the loops, the surface or the p-curves.
  if (_cylinderCache == 0 || _cylinderCache == 1) return _cylinderCache;
  // Stored at once, so each early return below leaves "no" as the remembered answer.
  _cylinderCache = 0;
  KelSurface* cylinder1 = nullptr;
  KelSurface* cylinder2 = nullptr;
  if (GetNbLoop() != 1 || !GetCylinderSupports(cylinder1, cylinder2)) return _cylinderCache;
  const KelM2TuvLoop* loop = GetLoop(1);
  if (!loop || !loop->GetEdgesConst()) return _cylinderCache;
  for (int e = 1; e <= loop->GetNbEdges() && _cylinderCache == 0; ++e) {
    KelM2TuvEdge* edge = loop->GetMED_ind(e);
    if (!edge) continue;
    KelListPtrKelPCurve pcurves;
    KelRawCollint orientations;
    edge->GetAvailableLPC_MED(pcurves, orientations);
    if (pcurves.Size() == 0 || !pcurves[1]) continue;
    KelSurface* own = pcurves[1]->GetSurface();
    // An edge whose first p-curve lies on neither cylinder says nothing about the face, and the
    // search goes on with the next edge.
    if (own != cylinder1 && own != cylinder2) continue;
    KelSurface* other = own == cylinder1 ? cylinder2 : cylinder1;
    for (int p = 2; p <= pcurves.Size(); ++p)
      if (pcurves[p] && pcurves[p]->GetSurface() == other) _cylinderCache = 1;
  }
  return _cylinderCache;
}

void KelM2TuvFace::TraceData(KelUnicodeString& text) const { text.AppendPrintf("(%d,%d)", _nu, _nv); }

void KelM2TuvFace::Save() {
  // Once there is a grid, its virtual faces are saved in place of the input, even if all its slots
  // are empty.
  if (_vFaces) {
    ForEachVFace([](KelM2TuvVFace* vface) {
      vface->Save();
      return true;
    });
    return;
  }
  // The surface is saved at the first level only, while the loops below are saved at each level as
  // long as no grid exists.
  if (_currentLevel == KelM2TuvEngineServices::FirstLevel() && _surface) _surface->Save();
  for (int i = 1; i <= GetNbLoop(); ++i)
    if (KelM2TuvLoop* loop = GetLoop(i)) loop->Save();
}

void KelM2TuvFace::DumpPCurves(const char* from) {
  OutMethod1("::DumpPCurves from %s\n", from ? from : "");
  for (int i = 1; i <= GetNbLoop(); ++i) {
    KelM2TuvLoop* loop = GetLoop(i);
    // A missing loop is skipped through the loop condition, and a missing edge through the test on
    // the next line.
    for (int e = 1; loop && e <= loop->GetNbEdges(); ++e)
      if (KelM2TuvEdge* edge = loop->GetMED_ind(e)) edge->MED_DumpPCurves_T(from);
  }
  OutMethod2("::DumpPCurves from %s\n", from ? from : "");
}
