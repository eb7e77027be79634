// Thin loops: the thin-loop detector's input for a loop, and the thin status of a loop found
// thin at level 0, from its neighbourhood: a scar inside one wider face, a thin neighbour whose
// union with it is thin too, a chain of thin faces.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "KelCurve.h"
#include "KelGeoFactory.h"
#include "KelGetEnv.h"
#include "KelGevHashTableWithAssoc.h"
#include "KelListValPCurveDataElement.h"
#include "KelM2TuvConfusionGeomTool.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvFaceServices.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPCurve.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTools.h"
#include "KelM2TuvTraceLevel.h"
#include "KelNullTrap.h"
#include "KelPCurve.h"
#include "KelSurface.h"

namespace {

// A thin loop keeps at most this many adjacent thin loops; more is refused.
constexpr int kMaxAdjacentThinLoops = 10;

// Compares pointers, so an equal surface held as another object does not match.
bool IsAmong(const KelSurface* surface, const KelListPtrKelSurface& surfaces) {
  for (int s = 1; s <= surfaces.Size(); ++s)
    if (surfaces[s] == surface) return true;
  return false;
}

// The host surfaces of the loop's face; none without face or surface.
void FaceSurfaces(const KelM2TuvLoop* loop, KelListPtrKelSurface& surfaces) {
  // Without a face or surface the list is left as it came, and callers passing an empty list then
  // find no p-curve on it.
  KelM2TuvFaceServices& faces = KelM2TuvFaceServices::Get();
  KelM2TuvFace* face = loop ? loop->GetFatherFace() : nullptr;
  if (face && faces.GetM2TuvSurface(face)) faces.GetM2TuvSurface(face)->GetAvailableGeometry(surfaces);
}

// Keeps the loop and its face on the same status; a loop without a face gets only its own. Calls
// to SetThinStatus on a loop alone leave the face's status as it was.
void SetLoopAndFaceStatus(KelM2TuvLoop* loop, int status) {
  if (!loop) return;
  loop->SetThinStatus(status);
  if (loop->GetFatherFace()) KelM2TuvFaceServices::Get().SetThinStatus(loop->GetFatherFace(), status);
}

int KeyOf(const KelM2TuvMigrObject* object) {
  return object ? static_cast<int>(static_cast<uint32_t>(object->GetId())) : 0;
}

// The first host p-curve of an M p-curve of the MED that is made of a single host p-curve
// lying on one of the surfaces; null when none is.
KelPCurve* SinglePCurveOn(const KelM2TuvEdge* med, const KelListPtrKelSurface& surfaces) {
  KelM2TuvObjects* mpcs = med->GetLPC();
  for (int m = 1; mpcs && m <= mpcs->Size(); ++m) {
    auto* mpc = dynamic_cast<KelM2TuvPCurve*>((*mpcs)[m]);
    if (!mpc) continue;
    KelListPtrKelPCurve pcurves;
    KelRawCollint orientations;
    mpc->GetTuvPCurves(pcurves, orientations);
    // An M p-curve made of several host p-curves is passed over, because ComputeConfusionMED
    // compares one curve with one curve.
    if (pcurves.Size() == 1 && pcurves[1] && IsAmong(pcurves[1]->GetSurface(), surfaces)) return pcurves[1];
  }
  return nullptr;
}

}  // namespace

int KelM2TuvLoop::IsThinFaceDumpActive() {
  // Read once per process; an unset variable or text that is not a number counts as 0, which means
  // inactive.
  static const int active = [] {
    const char* value = KelGetEnv("KelM2Tuv_ActiveDump");
    return value ? std::atoi(value) : 0;
  }();
  return active;
}

bool KelM2TuvLoop::IsThinFaceTraceOn() const {
  return IsThinFaceDumpActive() != 0 || GetTraceLevelAtCreation() >= 10;
}

// Lists the host p-curves of the loop MED by MED and records in pcToMed which MED each came from,
// so that GetPCurveData_Arrange can find the MED again after the curves have been filtered. On a 0
// return the list may already hold the curves of earlier MEDs.
int KelM2TuvLoop::GetCrvListFromSurf(KelGevHashTableWithAssoc* pcToMed, KelListPtrKelCurve* curves) {
  KEL_NULLTRAP(pcToMed);
  KEL_NULLTRAP(curves);
  KelListPtrKelSurface surfaces;
  FaceSurfaces(this, surfaces);
  short previousSide = 0;
  for (int i = 1; i <= GetNbEdges(); ++i) {
    KelM2TuvEdge* med = GetMED_ind(i);
    if (!med) continue;
    KelM2TuvObjects* mpcs = med->GetLPC();
    const int nbMpc = mpcs ? mpcs->Size() : 0;
    if (nbMpc > 2) {
      ErrObjectLevel("::GetCrvListFromSurf : more than 2 MPC for MEDk %i : probably not manifold, cannot handle as "
                     "thin\n",
                     KeyOf(med));
      return 0;
    }
    // The first M p-curve on the face's surfaces, else the last one.
    KelListPtrKelPCurve chosen;
    for (int m = 1; m <= nbMpc; ++m) {
      auto* mpc = dynamic_cast<KelM2TuvPCurve*>((*mpcs)[m]);
      if (!mpc) continue;
      KelListPtrKelPCurve pcurves;
      KelRawCollint orientations;
      mpc->GetTuvPCurves(pcurves, orientations);
      const bool onFace = pcurves.Size() > 0 && pcurves[1] && IsAmong(pcurves[1]->GetSurface(), surfaces);
      // With two M p-curves of which only the second lies on the face, the second is taken; with
      // neither on it, the second is still kept as the fallback.
      if (onFace || m == nbMpc) {
        chosen = pcurves;
        if (onFace) break;
      }
    }
    const short side = GetMEDside_med(med);
    const bool forward = curves->Size() == 0 || side == previousSide;
    previousSide = side;
    for (int k = 1; k <= chosen.Size(); ++k) {
      // Backwards, three curves are taken as 3, 2, 1, so the pieces of one MED follow each other
      // in the opposite sense.
      KelPCurve* pcurve = chosen[forward ? k : chosen.Size() + 1 - k];
      if (!pcurve) continue;
      curves->Append(pcurve);
      // The key is the KelCurve base pointer, the same form the later lookup uses; a pointer of
      // another type in the hierarchy could hold a different address and miss.
      pcToMed->Insert(static_cast<const KelCurve*>(pcurve), med);
    }
  }
  return 1;
}

void KelM2TuvLoop::GetPCurveData_Arrange(KelListValPCurveDataElement& data, double tolerance) {
  // Emptied before the first exit, so each early return leaves the caller with an empty list
  // instead of old data.
  data.RemoveAll();
  if (GetNbEdges() == 0 || !_fatherFace || !KelM2TuvFaceServices::Get().GetM2TuvSurface(_fatherFace)) return;
  KelGevHashTableWithAssoc pcToMed(GetNbEdges());
  KelListPtrKelCurve curves;
  if (!GetCrvListFromSurf(&pcToMed, &curves)) return;
  const int n = curves.Size();
  if (n == 0) return;
  std::vector<KelCurve*> kept(n, nullptr);
  std::vector<KelCrvLimits> limits(n);
  std::vector<short> orientations(n, 1);
  int keptCount = 0;
  KelM2TuvTools::GetValidCurvesWithOri(curves, n, tolerance, kept.data(), keptCount, limits.data(),
                                       orientations.data());
  // Orientation and limits are matched to the kept curves by index k, so the three arrays have to
  // be read together. The bound n protects them should keptCount be larger.
  for (int k = 0; k < keptCount && k < n; ++k) {
    auto* med = static_cast<KelM2TuvEdge*>(pcToMed.LocateAssoc(static_cast<const KelCurve*>(kept[k])));
    auto* pcurve = dynamic_cast<KelPCurve*>(kept[k]);
    if (!med || !pcurve) continue;
    PCurveDataElement element;
    element._pcurve = pcurve;
    element._limits = limits[k];
    element._sameDirection = orientations[k] > 0;
    element._position = Contains_med(med);
    element._flag = false;
    data.Append(element);
  }
}

// Picks the MED opposite the border: when med1 has one incident loop, med2 is returned, and the
// reverse. If both have one, med1 is tested first and med2 wins; if neither has, there is nothing
// to build and the result is null.
KelM2TuvEdge* KelM2TuvLoop::FindMEDtoBuild(KelM2TuvEdge* med1, KelM2TuvEdge* med2) {
  if (!med1 || !med2) return nullptr;
  if (med1->GetNbIncidentLoop() == 1) return med2;
  if (med2->GetNbIncidentLoop() == 1) return med1;
  return nullptr;
}

// Returns the one loop found across all the MEDs, or null as soon as a MED has no second loop or
// two MEDs lead to different loops. An empty list also gives null.
KelM2TuvLoop* KelM2TuvLoop::IsAScarNedges(KelM2TuvObjects* meds, KelM2TuvLoop*) {
  if (!meds) return nullptr;
  KelM2TuvLoop* wider = nullptr;
  for (int i = 1; i <= meds->Size(); ++i) {
    auto* med = static_cast<KelM2TuvEdge*>((*meds)[i]);
    KEL_NULLTRAP(med);
    const int users = med->GetNbIncidentLoop();
    if (users == 1) {
      if (IsThinFaceDumpActive())
        ErrObjectLevel("::IsAScarNedges : MED on border (only 1 incident MLO), cannot be part of a scar. exit "
                       "method\n");
      return nullptr;
    }
    if (users == 0) {
      ErrObjectLevel("::IsAScarNedges : MED with no incident MLO, unexpected. exit method\n");
      return nullptr;
    }
    KelM2TuvLoop* other = nullptr;
    // Only a MED with exactly two incident loops has a defined other side; with three or more,
    // other stays null and the method gives up below.
    if (users == 2) other = med->GetIncidentLoop(1) == this ? med->GetIncidentLoop(2) : med->GetIncidentLoop(1);
    if (!other) {
      ErrObjectLevel("::IsAScarNedges : MED with NULL incident MLO, unexpected. exit method\n");
      return nullptr;
    }
    if (!wider) {
      wider = other;
    } else if (other != wider) {
      return nullptr;
    }
  }
  return wider;
}

int KelM2TuvLoop::FindAndProcessScarConfig(KelM2TuvObjects* meds, KelM2TuvLoop* adjThinLoop) {
  KelM2TuvFaceServices& faceServices = KelM2TuvFaceServices::Get();
  KelM2TuvLoop* wider = IsAScarNedges(meds, adjThinLoop);
  const bool traced = IsThinFaceTraceOn();
  if (!wider) {
    if (traced) OutObjectLevel("::FindAndProcessScarConfig : not a scar\n");
    // Not being a scar is an ordinary outcome and returns 1; the value 0 is kept for a scar that
    // could not be processed, which is what callers report.
    return 1;
  }
  // A partner loop means that the MEDs are the outline of two thin loops taken together, so both
  // loops and their faces get status 5. Without one, the loop is a scar by itself and gets 2.
  if (adjThinLoop) {
    SetLoopAndFaceStatus(this, 5);
    SetLoopAndFaceStatus(adjThinLoop, 5);
    if (traced)
      OutObjectLevel("::FindAndProcessScarConfig : status = 5 (thin union of adj thin faces is a scar, only 1 "
                     "incident loop)\n");
  } else {
    SetLoopAndFaceStatus(this, 2);
    if (traced) OutObjectLevel("::FindAndProcessScarConfig : status = 2 (scar in wider MFA)\n");
  }
  KelM2TuvFace* widerFace = wider->GetFatherFace();
  // The statuses are already set at this point, so a 0 from here on does not mean that nothing was
  // changed.
  if (!widerFace) return 0;
  if (faceServices.GetNbLoop(widerFace) > 1) {
    // The scar fills a hole of the wider face: the loop of that hole goes with it.
    wider->SetThinStatus(5);
    return faceServices.SuppressThinInternalLoop(widerFace, wider);
  }
  OutObjectLevel("::FindAndProcessScarConfig : scar belong to external loop of the wider valid face. Suppress MEDs "
                 "in external loop.\n");
  // The wider loop may lose MEDs of the list while it is walked: take them first.
  std::vector<KelM2TuvEdge*> shared;
  for (int i = 1; i <= meds->Size(); ++i) {
    auto* med = static_cast<KelM2TuvEdge*>((*meds)[i]);
    if (wider->Contains_med(med)) shared.push_back(med);
  }
  int result = 1;
  for (KelM2TuvEdge* med : shared) {
    KelM2TuvEdge* removed = med;
    // A failed removal does not stop the others; it only turns the final result into 0.
    if (wider->Suppress_MED(removed) == 0) {
      ErrObjectLevel("::FindAndProcessScarConfig : error : could not suppress med in wider external MLO\n");
      result = 0;
    }
  }
  return result;
}

// Collects each loop across a MED once, in edge order. A null incident loop ends the walk with 0
// but leaves the loops already collected in found; GetAdjLoops and GetAdjThinLoops read that list
// and not the return value.
int KelM2TuvLoop::CollectAdjLoops(std::vector<KelM2TuvLoop*>& found, bool& onBorder, KelM2TuvEdge*& lastShared) {
  found.clear();
  onBorder = false;
  lastShared = nullptr;
  if (GetNbEdges() == 0) {
    ErrStr("KelM2TuvLoop::MakeEdges : empty_MLO_MED : return\n");
    return 0;
  }
  const bool traced = IsThinFaceDumpActive() != 0 || GetTraceLevel() >= 10;
  found.reserve(static_cast<size_t>(GetNbEdges()));
  for (int i = 1; i <= GetNbEdges(); ++i) {
    KelM2TuvEdge* med = GetMED_ind(i);
    if (!med) continue;
    const int users = med->GetNbIncidentLoop();
    if (users == 0) {
      ErrObjectLevel("::GetAdjLoops : no incident loop for MED k%i, go to next edge\n", KeyOf(med));
      continue;
    }
    // With a single user there is no neighbour to collect. If that user is this loop, the MED lies
    // on a border, which GetAdjLoops needs to know.
    if (users == 1) {
      KelM2TuvLoop* only = med->GetIncidentLoop(1);
      if (!only) {
        ErrObjectLevel("::GetAdjLoops : GetNbIncidentLoop() returns 1 but first incident loop is null. exit method\n");
        return 0;
      }
      if (only == this) {
        onBorder = true;
        if (traced) OutObjectLevel("::GetAdjLoops : only current thin loop for MED k%i. Edge on border ?\n", KeyOf(med));
      } else if (IsThinFaceDumpActive()) {
        ErrObjectLevel("::GetAdjLoops : only incident loop for MED k%i is not *this*\n", KeyOf(med));
      }
      continue;
    }
    KelM2TuvLoop* first = med->GetIncidentLoop(1);
    if (!first) {
      ErrObjectLevel("::GetAdjLoops : GetNbIncidentLoop() returns 2 but first incident loop is null. exit method\n");
      return 0;
    }
    // The neighbour is the first incident loop unless that is this one, in which case it is the
    // second; further incident loops are not looked at.
    KelM2TuvLoop* other = first;
    if (first == this) {
      other = med->GetIncidentLoop(2);
      if (!other) {
        ErrObjectLevel(
            "::GetAdjLoops : GetNbIncidentLoop() returns 2 but second incident loop is null. exit method\n");
        return 0;
      }
    }
    // Recorded before the duplicate test, so a shared MED counts even when its neighbour is
    // already stored. In a loop of two edges with one on the border, this is the edge opposite the
    // border.
    if (GetNbEdges() == 2) lastShared = med;
    if (std::find(found.begin(), found.end(), other) != found.end()) {
      if (traced) OutObjectLevel("::GetAdjLoops : adjMLO k%i already stored\n", KeyOf(other));
      continue;
    }
    if (traced) OutObjectLevel("::GetAdjLoops : adjMLO_%i = k%i\n", static_cast<int>(found.size()), KeyOf(other));
    found.push_back(other);
  }
  return static_cast<int>(found.size());
}

namespace {

// Stores the loops into the caller's array up to its size, and answers how many there are.
int StoreUpTo(const std::vector<KelM2TuvLoop*>& loops, KelM2TuvLoop** out, int maxSize) {
  const int n = static_cast<int>(loops.size());
  // A count above maxSize tells the caller that loops were left out: 12 loops with room for 10
  // store 10 and return 12. A null array just counts.
  for (int k = 0; k < n && k < maxSize && out; ++k) out[k] = loops[static_cast<size_t>(k)];
  return n;
}

}  // namespace

int KelM2TuvLoop::GetAdjLoops(KelM2TuvLoop** out, int maxSize, KelM2TuvEdge*& medToBuild) {
  std::vector<KelM2TuvLoop*> found;
  bool onBorder = false;
  KelM2TuvEdge* lastShared = nullptr;
  CollectAdjLoops(found, onBorder, lastShared);
  // Holds for a loop of two edges with one on the border and one shared with a neighbour.
  // Otherwise medToBuild is not written, so the caller has to initialise it.
  if (onBorder && found.size() == 1 && lastShared) medToBuild = lastShared;
  return StoreUpTo(found, out, maxSize);
}

int KelM2TuvLoop::GetAdjThinLoops(KelM2TuvLoop** out, int maxSize) {
  std::vector<KelM2TuvLoop*> found;
  bool onBorder = false;
  KelM2TuvEdge* lastShared = nullptr;
  CollectAdjLoops(found, onBorder, lastShared);
  // Filtering happens before the count is taken, so only neighbours already marked with a status
  // of 1 or more are counted; the outcome depends on which loops have been marked so far.
  found.erase(std::remove_if(found.begin(), found.end(), [](const KelM2TuvLoop* loop) {
                return loop->GetThinStatus() < 1;
              }),
              found.end());
  return StoreUpTo(found, out, maxSize);
}

// Follows a chain of thin loops from start and appends to the count entries already in the array,
// returning how many it added. It ends when the array is full, when a loop does not have exactly
// two thin neighbours, or when the next loop is already stored, which also stops it on a closed
// ring.
int KelM2TuvLoop::GetAdjThinMLOs1D(KelM2TuvLoop** array, KelM2TuvLoop* origin, KelM2TuvLoop* start, int count,
                                   int maxSize) {
  KEL_NULLTRAP(array);
  int added = 0;
  KelM2TuvLoop* current = start;
  while (current && count + added < maxSize) {
    KelM2TuvLoop* pair[2] = {nullptr, nullptr};
    // A loop with three thin neighbours returns 3 although only two fit in pair, so the test for
    // exactly 2 also ends the walk at a branching.
    if (current->GetAdjThinLoops(pair, 2) != 2) break;
    // Compared with the origin of the walk, not with the loop visited before.
    KelM2TuvLoop* next = pair[0] == origin ? pair[1] : pair[0];
    if (!next || std::find(array, array + count + added, next) != array + count + added) break;
    array[count + added] = next;
    ++added;
    current = next;
  }
  return added;
}

int KelM2TuvLoop::GetAllAdjThinMLOs(KelM2TuvLoop** array, int maxSize) {
  KEL_NULLTRAP(array);
  int count = GetAdjThinLoops(array, maxSize);
  // Only a loop of two edges can be a link in a chain; any other keeps just its direct neighbours.
  // A count above maxSize also returns here, since array entries past the end were never stored.
  if (count < 1 || GetNbEdges() != 2 || count > maxSize) return count;
  // The direct neighbours stay in the first slots and chain members follow. With neighbours A and
  // B and a loop C beyond B, the array becomes A, B, C, and the walk from A then starts writing at
  // slot 3.
  if (count == 2 && array[1]->GetNbEdges() == 2) count = 2 + GetAdjThinMLOs1D(array, this, array[1], 2, maxSize);
  if (array[0]->GetNbEdges() == 2 && count < maxSize) count += GetAdjThinMLOs1D(array, this, array[0], count, maxSize);
  return count;
}

int KelM2TuvLoop::ComputeConfusionMED(KelM2TuvEdge* med1, KelM2TuvEdge* med2, double tolerance) {
  if (!med1 || !med2) return 0;
  KelListPtrKelSurface surfaces1, surfaces2;
  FaceSurfaces(this, surfaces1);
  KelM2TuvLoop* thin2 = med2->GetIncidentThinLoop(1);
  // Looks for the thin loop of med2 that is not this one. If there is none, surfaces2 stays empty,
  // no p-curve matches and the answer is 0.
  if (!thin2 || thin2 == this) thin2 = med2->GetIncidentThinLoop(2);
  FaceSurfaces(thin2, surfaces2);
  KelPCurve* pcurve1 = SinglePCurveOn(med1, surfaces1);
  KelPCurve* pcurve2 = SinglePCurveOn(med2, surfaces2);
  if (!pcurve1 || !pcurve2) {
    ErrObjectLevel("::ComputeConfusionMED : multiple PC or PC not found\n");
    return 0;
  }
  return KelM2TuvConfusionGeomTool::TryConfusion(GetContext(), pcurve1, pcurve2, tolerance);
}

int KelM2TuvLoop::IsUnionThin(KelM2TuvLoop** adjThinLoops, KelM2TuvEdge*& med1, KelM2TuvEdge*& med2,
                              double tolerance) {
  med1 = nullptr;
  med2 = nullptr;
  if (GetNbEdges() != 2) return 0;
  // The MED shared with the adjacent thin loop borders two thin loops; the other is outer.
  KelM2TuvEdge* shared = GetMED_ind(2);
  med1 = GetMED_ind(1);
  // The first guess takes edge 1 as outer and edge 2 as shared; when edge 1 turns out to border
  // two thin loops, the two change places.
  if (med1 && med1->GetNbThinLoop() == 2) std::swap(med1, shared);
  KelM2TuvLoop* adjacent = adjThinLoops ? adjThinLoops[0] : nullptr;
  // The outer MED of the neighbour is whichever of its two is not the shared one. A neighbour
  // without exactly two edges leaves med2 null, and the union is then not thin.
  if (adjacent && adjacent->GetNbEdges() == 2)
    med2 = adjacent->GetMED_ind(1) == shared ? adjacent->GetMED_ind(2) : adjacent->GetMED_ind(1);
  if (!med1 || !med2) return 0;
  return ComputeConfusionMED(med1, med2, tolerance);
}

// Classifies a loop found thin by refining its status step by step: 1 at first, 2 for a scar in
// one wider face, 3 for a pair of thin loops, 4 when their union is thin too, 5 when that union is
// resolved at a border or as a scar, and 6 when the configuration is given up.
void KelM2TuvLoop::ComputeAndSetThinStatus() {
  KelM2TuvFaceServices& faceServices = KelM2TuvFaceServices::Get();
  SetThinStatus(1);
  KEL_NULLTRAP(_fatherFace);
  faceServices.SetThinStatus(_fatherFace, 1);
  if (GetNbEdges() == 0) {
    ErrObjectLevel("::MakeEdges : empty_MLO_MED : return\n");
    return;
  }
  const bool traced = IsThinFaceTraceOn();
  for (int i = 1; i <= GetNbEdges(); ++i)
    if (KelM2TuvEdge* med = GetMED_ind(i)) med->SetInvalidLoop(this);

  if (!FindAndProcessScarConfig(_edges, nullptr))
    ErrObjectLevel("::ComputeAndSetThinStatus : could not find or process scar config. TO CHECK.\n");

  // Loops beyond the slots are counted, not stored.
  KelM2TuvLoop* adjacent[kMaxAdjacentThinLoops] = {};
  const int count = GetAllAdjThinMLOs(adjacent, kMaxAdjacentThinLoops);
  // A chain walk stops at the last slot, so a count equal to the limit may stand for a longer
  // chain and is refused as well.
  if (count >= kMaxAdjacentThinLoops) {
    ErrObjectLevel("::ComputeAndSetThinStatus : nb of adjacent thin faces exceeds maxSize allowed\n");
    KelM2TuvThrowError_InternalErrorMiscError(
        "KelM2TuvLoop::ComputeAndSetThinStatus : nb of adjacent thin faces exceeds maxSize allowed");
  }
  if (count == 1) {
    // Status 3 needs two loops of two edges each, the only shape IsUnionThin can judge. It is
    // provisional and set on the loops alone, not on their faces.
    if (GetNbEdges() == 2 && adjacent[0]->GetNbEdges() == 2) {
      SetThinStatus(3);
      adjacent[0]->SetThinStatus(3);
      if (traced) OutObjectLevel("::ComputeAndSetThinStatus : status = 3 (2 adjacent thin faces)\n");
    } else {
      SetLoopAndFaceStatus(this, 6);
      SetLoopAndFaceStatus(adjacent[0], 6);
    }
  } else if (count >= 2) {
    SetLoopAndFaceStatus(this, 6);
    for (int k = 0; k < count; ++k) SetLoopAndFaceStatus(adjacent[k], 6);
    if (traced) OutObjectLevel("::ComputeAndSetThinStatus : status = 6 (3 or more adjacent thin faces, ignore)\n");
  }
  // Only a pair goes on to the union test; an isolated loop, a scar without thin neighbours and
  // the cases given status 6 are finished here.
  if (GetThinStatus() != 3) return;

  KelGeoFactory* factory = GetFactory();
  KEL_NULLTRAP(factory);
  KelM2TuvEdge* med1 = nullptr;
  KelM2TuvEdge* med2 = nullptr;
  // The tolerance is a hundred times the factory resolution: 0.001 would give 0.1. IsUnionThin
  // fills med1 and med2, so it has to be evaluated before they are tested.
  if (!IsUnionThin(adjacent, med1, med2, 100.0 * factory->GetResolution(0)) || !med1 || !med2) {
    SetLoopAndFaceStatus(this, 6);
    return;
  }
  KelM2TuvLoop* other = adjacent[0];
  other->SetThinStatus(4);
  SetThinStatus(4);
  if (traced)
    OutObjectLevel("::ComputeAndSetThinStatus : status = 4 (union of 2 adj thin faces is also thin) with MFA k%i\n",
                   KeyOf(faceServices.AsObject(other->GetFatherFace())));
  KelM2TuvEdge* toBuild = FindMEDtoBuild(med1, med2);
  // When one outer MED lies on a border, the opposite one is prepared to be built, and status 5 is
  // set only if that succeeds.
  if (toBuild && toBuild->UpdateMEDforBuild()) {
    SetLoopAndFaceStatus(other, 5);
    SetLoopAndFaceStatus(this, 5);
    if (traced)
      OutObjectLevel("::ComputeAndSetThinStatus : status = 5 (thin union of adj thin faces is on border, only 1 valid "
                     "incident loop)\n");
  }
  // The two outer MEDs stand for the outline of the union, which is tested as a scar in the same
  // way as a single loop. If one of them has only one incident loop, the test finds no scar and
  // returns 1 without changing anything.
  KelM2TuvObjects outer;
  outer.Append(med1);
  outer.Append(med2);
  if (!FindAndProcessScarConfig(&outer, other))
    ErrObjectLevel("::ComputeAndSetThinStatus : could not find or process scar config. TO CHECK.\n");
}
