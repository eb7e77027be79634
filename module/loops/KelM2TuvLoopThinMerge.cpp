// Level 3 of a thin loop: the thin face is merged away. The p-curves its neighbours hold along
// its two sides become one artificial MED; its v-edges become the neighbours' shared edges,
// either as the artificial MED itself (a loop of two MEDs) or as new MEDs, one per pair of old
// MEDs across the face, which take the place of the old MEDs in the neighbouring loops.
#include <utility>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelEdgeCurve.h"
#include "KelError.h"
#include "KelGeoFactory.h"
#include "KelGevHashTable.h"
#include "KelGevHashTableWithAssoc.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvFaceServices.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPCurve.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvVEdgeServices.h"
#include "KelM2TuvVertex.h"
#include "KelNullTrap.h"
#include "KelPCurve.h"

namespace {

// Used in the traces alone. The id is cut to 32 bits, so two long ids may print alike, and a null
// object prints as 0.
int KeyOf(const KelM2TuvMigrObject* object) {
  return object ? static_cast<int>(static_cast<uint32_t>(object->GetId())) : 0;
}

// Positions count from 1, and the MED must have a list of v-edges, since it is read without a
// test.
KelM2TuvVEdge* VEdgeAt(const KelM2TuvEdge* med, int position) {
  return KelM2TuvVEdgeServices::Get().FromObject((*med->GetLVE())[position]);
}

// The object id of the v-edge, for the traces.
int IdOf(const KelM2TuvVEdge* vedge) { return KelM2TuvVEdgeServices::Get().AsObject(vedge)->GetM2TuvObjectId(); }

// The old MED a host p-curve of the merge comes from: the piece is followed back to the
// p-curve it was cut from until one is known.
KelM2TuvEdge* OldMedOf(KelPCurve* pcurve, KelGevHashTableWithAssoc* pcToOldMed, KelGevHashTableWithAssoc* pcToPc) {
  // A chain of pieces is at most as long as the table: anything longer loops.
  for (int steps = 0; pcurve && steps <= pcToPc->Size(); ++steps) {
    // Presence is told by the found mark and not by the pointer. With a table of 3 entries the
    // loop makes at most 4 lookups: the piece itself and three steps back. A null answer means
    // that no old MED is known.
    int found = 0;
    void* med = pcToOldMed->LocateAssoc(pcurve, &found);
    if (found) return static_cast<KelM2TuvEdge*>(med);
    pcurve = static_cast<KelPCurve*>(pcToPc->LocateAssoc(pcurve));
  }
  return nullptr;
}

// The set of new MEDs made for an old one, or null when none has been made. The table holds the
// sets as plain pointers, so whoever takes one out must delete it.
KelGevHashTable* SetOf(KelGevHashTableWithAssoc* oldToNew, const KelM2TuvEdge* oldMed) {
  return static_cast<KelGevHashTable*>(oldToNew->LocateAssoc(oldMed));
}

// The MED is in neither of its loops' slots nor anybody's children.
bool IsUnowned(const KelM2TuvEdge* med) {
  return !med->GetAncestorSplit() && !med->GetIncidentLoop(1) && !med->GetIncidentLoop(2);
}

}  // namespace

// The number of neighbouring loops decides the course: none is an error, one is a border, and more
// lead to the merge. This method owns the artificial MED until a loop takes it, and after a
// failure it clears up what was made before passing the error on.
void KelM2TuvLoop::MakeEdgesFromInvalidLoop() {
  KelM2TuvFaceServices& faces = KelM2TuvFaceServices::Get();
  const int nbMed = GetNbEdges();
  if (nbMed == 0) {
    ErrObjectLevel("KelM2TuvLoop::MakeEdgesFromInvalidLoop : empty_MLO_MED : return\n");
    return;
  }
  KEL_NULLTRAP(_fatherFace);
  // A face of negative orientation has its loop inverted first, so that the neighbours and the
  // merge below read the MEDs and sides in the inverted state.
  if (faces.GetFaceOri(_fatherFace) < 0) {
    const bool traced = GetTraceLevel() != 0;
    if (traced)
      OutMethod1("::MakeEdgesFromInvalidLoop : _faceOri %+d : call__Invert_LMED_and_SMED()",
                 faces.GetFaceOri(_fatherFace));
    Invert_LMED_and_SMED();
    if (traced)
      OutMethod2("::MakeEdgesFromInvalidLoop : _faceOri %+d : call__Invert_LMED_and_SMED()",
                 faces.GetFaceOri(_fatherFace));
  }
  std::vector<KelM2TuvLoop*> adjLoops(static_cast<size_t>(nbMed), nullptr);
  KelM2TuvEdge* medToBuild = nullptr;
  const int nbAdj = GetAdjLoops(adjLoops.data(), nbMed, medToBuild);
  if (nbAdj == 0) {
    if (IsThinFaceDumpActive())
      ErrObjectLevel("::MakeEdgesFromInvalidLoop : error : face with no topological link to another MFA. exit method\n");
    KelM2TuvThrowError_InternalErrorMiscError(
        "KelM2TuvLoop::MakeEdgesFromInvalidLoop : face with no topological link to another MFA.");
  }
  if (nbAdj == 1) {
    HandleBorderThinFace(adjLoops.data(), medToBuild);
    return;
  }

  auto* artificial = new KelM2TuvEdge(GetEngine(), nullptr, 0);
  artificial->SetNbIncidentLoop(2);
  artificial->SetInvalidLoop(this);
  std::vector<KelM2TuvEdge*> newMeds;
  // The list of new MEDs lives outside the guarded call. When the merge stops halfway, the MEDs
  // already made are still known here and can be deleted.
  KelError* error = GevTkCompatCtx([&] { MergeThinSides(artificial, newMeds); });
  if (!error) {
    // Placed nowhere (no neighbour took it): nobody else would delete it.
    if (IsUnowned(artificial)) DiscardArtificialMED(artificial);
    return;
  }
  // The v-edges the new MEDs took are theirs, whatever the artificial MED's list says.
  if (KelM2TuvObjects* vedges = artificial->GetLVE())
    for (int i = vedges->Size(); i >= 1; --i)
      if (VEdgeAt(artificial, i) && KelM2TuvVEdgeServices::Get().GetMEdge(VEdgeAt(artificial, i)) != artificial)
        vedges->RemovePosition(i);
  // A MED that a neighbouring loop already holds is kept, since deleting it would leave that loop
  // with a dangling pointer. Only those without loop or ancestor go.
  for (KelM2TuvEdge*& med : newMeds)
    if (med && IsUnowned(med)) {
      delete med;
      med = nullptr;
    }
  DiscardArtificialMED(artificial);
  throw error;
}

// Gathers the two sides, merges them into v-edges on the artificial MED, then hands these to the
// neighbours. Errors leave by a throw, with the new MEDs left in newMeds for the caller to clear
// up.
void KelM2TuvLoop::MergeThinSides(KelM2TuvEdge* artificial, std::vector<KelM2TuvEdge*>& newMeds) {
  const int nbMed = GetNbEdges();
  const bool dump = IsThinFaceDumpActive() != 0;
  KelListPtrKelPCurve list1, list2;
  KelRawCollint orientations[2];
  KelGevHashTableWithAssoc pcToOldMed(nbMed);
  Get_TPLtuvpc_forThinLoop(artificial, &list1, &list2, orientations, nbMed, 1, &pcToOldMed);
  // A merge needs curves on both sides. Sizes 3 and 0 give 1 and end in an error; this is also how
  // a refusal by Get_TPLtuvpc_forThinLoop comes to light.
  const int nonEmpty = (list1.Size() > 0 ? 1 : 0) + (list2.Size() > 0 ? 1 : 0);
  if (nonEmpty < 2) KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvLoop::MakeEdgesFromInvalidLoop : err nbLmpc < 2");

  KelGevHashTableWithAssoc pcToPc(2 * (list1.Size() + list2.Size()));
  KelListPtrKelPCurve* lists[2] = {&list1, &list2};
  int made = 0;
  // The call also fills pcToPc, which leads from a piece back to the p-curve it was cut from.
  // OldMedOf depends on it whenever the merge has split a curve.
  KelError* mergeError =
      GevTkCompatCtx([&] { made = artificial->MakeVEdges(_fatherFace, 2, lists, orientations, nullptr, &pcToPc); });
  // A merge that ends without an error but makes no v-edge is a failure too, as the neighbours
  // would have nothing to share.
  if (mergeError || made == 0) {
    if (dump) ErrObjectLevel("::MakeEdgesFromInvalidLoop merge failed : throw\n");
    pcToPc.RemoveAll();
    if (mergeError) throw mergeError;
    KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvLoop::MakeEdgesFromInvalidLoop : error : no VED created");
  }
  if (IsThinFaceTraceOn()) OutObjectLevel("::MakeEdgesFromInvalidLoop : %i VED(s) created\n", made);
  if (dump) {
    ErrObjectLevel("::MakeEdgesFromInvalidLoop : %i VED(s) created for thin MLOk %i\n", made, KeyOf(this));
    if (GetTraceLevel() >= 10)
      for (int i = 1; i <= artificial->GetVEdgesSize(); ++i)
        if (VEdgeAt(artificial, i) && KelM2TuvVEdgeServices::Get().GetEdgeCurve(VEdgeAt(artificial, i)))
          ErrObjectLevel("::MakeEdgesFromInvalidLoop : VEDi %i\n", IdOf(VEdgeAt(artificial, i)));
  }

  bool degenerated = false;
  if (nbMed == 2) {
    // The artificial MED already stands in place of both old MEDs.
    if (!artificial->IsDegenerated()) {
      // Each neighbouring face needs its own context for the v-edges and its own relinking. A side
      // without a face is passed over.
      for (int side = 1; side <= 2; ++side) {
        KelM2TuvFace* face = artificial->GetIncidentFace(side);
        if (!face) continue;
        artificial->AllocateContextVEdges(face, nullptr);
        artificial->Relink_VEDs_in_MFA(face);
      }
    } else {
      if (dump) ErrObjectLevel("::MakeEdgesFromInvalidLoop : artificial MED is degenerated. throw\n");
      degenerated = true;
    }
  } else {
    // CreateNewMEDs makes at most one MED for each v-edge, so this size is enough. Entries that
    // stay null are v-edges that joined an existing MED or matched no pair.
    newMeds.assign(static_cast<size_t>(artificial->GetVEdgesSize()), nullptr);
    KelGevHashTableWithAssoc oldToNew(nbMed);
    // The order matters. The new MEDs must take their v-edges before the remaining ones are
    // deleted, and they must stand in the neighbouring loops before the relinking, which finds the
    // faces through those loops. The guard lets the sets in oldToNew be released before an error
    // goes on.
    KelError* held = GevTkCompatCtx([&] {
      CreateNewMEDs(artificial, &pcToOldMed, &pcToPc, newMeds.data(), &oldToNew);
      ReleaseArtificialVEdges(artificial);
      if (oldToNew.Size() == 0) {
        // Every old MED would leave its neighbour with nothing in its place.
        ErrObjectLevel("::MakeEdgesFromInvalidLoop : error : no new MED created\n");
        KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvLoop::MakeEdgesFromInvalidLoop : error : no new MED created");
      }
      ShareConfusedVertices();
      ReplaceOldMEDsInAdjMLOs(artificial, &oldToNew);
      degenerated = RelinkVEDsFromNewMEDs(&oldToNew) != 0;
    });
    ReleaseOldToNewTable(&oldToNew);
    if (!held)
      for (KelM2TuvEdge*& med : newMeds)
        if (med && IsUnowned(med)) {
          // Made for old MEDs no neighbour uses: nothing holds it.
          delete med;
          med = nullptr;
        }
    if (held) throw held;
  }
  // Thrown after both branches have finished, so the table and the unused MEDs of the longer loop
  // are already released.
  if (degenerated) KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvLoop::MakeEdgesFromInvalidLoop : degenerated MED");
}

// Runs after CreateNewMEDs and tells the v-edges apart by their owner: those still belonging to
// the artificial MED were claimed by nobody and are deleted, the others live on in the new MEDs.
void KelM2TuvLoop::ReleaseArtificialVEdges(KelM2TuvEdge* artificial) {
  KelM2TuvObjects* vedges = artificial->GetLVE();
  if (!vedges) return;
  // A v-edge that no pair of old MEDs claimed has no MED left to hold it.
  for (int i = vedges->Size(); i >= 1; --i) {
    KelM2TuvVEdge* vedge = VEdgeAt(artificial, i);
    if (vedge && KelM2TuvVEdgeServices::Get().GetMEdge(vedge) == artificial) {
      ErrObjectLevel("::MakeEdgesFromInvalidLoop : error : VEDi %i matches no pair of old MEDs\n", IdOf(vedge));
      artificial->SuppressAndDeleteVEdge(vedge);
    }
  }
  // The artificial MED must stop listing v-edges that now belong to the new MEDs before it is
  // discarded.
  artificial->SetVEdges(nullptr);
}

// Gathers the vertices of the loop whose points agree with the geometry, then lets those lying
// within the resolution of each other share a host vertex. It runs before the old MEDs are
// replaced, while the loop can still be read through them.
void KelM2TuvLoop::ShareConfusedVertices() {
  const double resolution = GetFactory()->GetResolution();
  // The vertices of the loop, each at its point when its MED's p-curve on the thin face ends
  // there: a point the caller did not give is not taken for a place.
  std::vector<std::pair<KelM2TuvVertex*, KelMathPoint>> placed;
  for (int i = 1; i <= GetNbEdges(); ++i) {
    KelM2TuvEdge* med = GetMED_ind(i);
    if (!med) continue;
    KelM2TuvPCurve* own = nullptr;
    for (int r = 1; med->GetLPC() && r <= med->GetLPC()->Size() && !own; ++r) {
      auto* mpc = static_cast<KelM2TuvPCurve*>((*med->GetLPC())[r]);
      if (mpc && mpc->GetM2TuvFace() == _fatherFace) own = mpc;
    }
    if (!own) continue;
    KelMathPoint ends[2];
    own->GetStartPoint(ends[0]);
    own->GetEndPoint(ends[1]);
    KelM2TuvVertex* vertices[2] = {nullptr, nullptr};
    med->GetVertices(vertices[0], vertices[1]);
    for (KelM2TuvVertex* vertex : vertices) {
      if (!vertex) continue;
      const KelMathPoint& point = vertex->GetPoint();
      // The vertex is dropped when it is far from both ends. Being near either one is enough, so
      // the direction of the p-curve does not matter.
      if (point.DistanceTo(ends[0]) > resolution && point.DistanceTo(ends[1]) > resolution) continue;
      bool known = false;
      // Neighbouring MEDs meet at a vertex, which is thus met twice; it is entered once, so that
      // it is not paired with itself.
      for (const auto& entry : placed) known = known || entry.first == vertex;
      if (!known) placed.emplace_back(vertex, point);
    }
  }
  // A thin loop has few vertices: each pair is looked at.
  for (size_t a = 0; a < placed.size(); ++a)
    for (size_t b = a + 1; b < placed.size(); ++b) {
      // Pairs are judged one by one. With resolution 0.001 and points at 0, 0.0008 and 0.0016 on a
      // line, the first and second are joined, then the second and third, but the first and third
      // are not compared as equal.
      if (placed[a].second.DistanceTo(placed[b].second) > resolution) continue;
      if (!placed[a].first->ShareHostVertexWith(placed[b].first))
        ErrObjectLevel("::MakeEdgesFromInvalidLoop : error : confused vertices k%i and k%i hold two host vertices\n",
                       KeyOf(placed[a].first), KeyOf(placed[b].first));
    }
}

void KelM2TuvLoop::DiscardArtificialMED(KelM2TuvEdge*& artificial) {
  if (!artificial) return;
  // Out of every loop that took it, so that no loop is left pointing at it.
  for (int slot = 1; slot <= 2; ++slot) {
    KelM2TuvLoop* loop = artificial->GetIncidentLoop(slot);
    if (!loop) continue;
    if (const int position = loop->Contains_med(artificial)) {
      // The edges and their sides are parallel lists. The same position must leave both, or every
      // later MED would be read with its neighbour's side.
      loop->_edges->RemovePosition(position);
      loop->_sidesEdges->RemovePosition(position);
    }
    artificial->SetIncidentLoop(slot, nullptr);
  }
  if (KelM2TuvEdge* ancestor = artificial->GetAncestorSplit())
    if (KelM2TuvObjects* children = ancestor->GetChildrenSplit()) children->RemoveEvery(artificial);
  // Its M p-curves are the old MEDs', which keep them.
  delete artificial;
  artificial = nullptr;
}

// Treats a thin face with a single neighbour. Either the given MED is built in that neighbour, or
// the other thin loop of a union is left to do it; every other case ends in the error at the
// bottom.
void KelM2TuvLoop::HandleBorderThinFace(KelM2TuvLoop** adjLoops, KelM2TuvEdge* medToBuild) {
  KEL_NULLTRAP(adjLoops);
  const bool dump = IsThinFaceDumpActive() != 0;
  KelM2TuvLoop* adjacent = adjLoops[0];
  bool handled = false;
  if (medToBuild) {
    KelM2TuvFace* face = adjacent ? adjacent->GetFatherFace() : nullptr;
    if (IsThinFaceTraceOn())
      OutObjectLevel("::HandleBorderThinFace : Make of border MED k%i in adjacent MFA k%i\n", KeyOf(medToBuild),
                     KeyOf(KelM2TuvFaceServices::Get().AsObject(face)));
    handled = face && medToBuild->Make(face) != 0;
  } else if (_thinStatus == 4) {
    // A neighbour whose status is no longer 4 is not waiting for its half of a union, as after
    // Get_TPLtuvpc_forThinUnion has set it to 0, so there is nothing to do here.
    if (!adjacent || adjacent->GetThinStatus() != 4) return;
    const int nbAdjMed = adjacent->GetNbEdges();
    // At least one entry is reserved, so that the array passed on is real even when the neighbour
    // has no MED.
    std::vector<KelM2TuvLoop*> theirs(static_cast<size_t>(nbAdjMed > 0 ? nbAdjMed : 1), nullptr);
    KelM2TuvEdge* theirMedToBuild = nullptr;
    adjacent->GetAdjLoops(theirs.data(), nbAdjMed, theirMedToBuild);
    if (theirMedToBuild) {
      if (dump)
        ErrObjectLevel("::HandleBorderThinFace : MEDtoBuild belongs to adj thin MLO k%i, it will be handled during "
                       "::Make of adjacent thin face. Nothing more to do, exit method\n",
                       KeyOf(adjacent));
      return;
    }
    if (dump)
      ErrObjectLevel("::HandleBorderThinFace : error : no MED to build for this thin loop or adj thin loop, "
                     "unexpected\n");
  } else if (dump) {
    ErrObjectLevel("::HandleBorderThinFace : only 1 incident loop but no MED to build. undetected scar? exit "
                   "method\n");
  }
  if (!handled)
    KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvLoop::HandleBorderThinFace : could not handle border thin face");
}

// Makes one new MED for each pair of old MEDs facing each other across the thin face and groups
// the v-edges by pair. V-edges from pairs (a,b), (a,b) and (a,c) give two MEDs: the first holds
// two v-edges, and the set of a holds both MEDs while those of b and c hold one each.
void KelM2TuvLoop::CreateNewMEDs(KelM2TuvEdge* artificial, KelGevHashTableWithAssoc* pcToOldMed,
                                 KelGevHashTableWithAssoc* pcToPc, KelM2TuvEdge** newMeds,
                                 KelGevHashTableWithAssoc* oldToNew) {
  KEL_NULLTRAP(artificial);
  KEL_NULLTRAP(pcToOldMed);
  KEL_NULLTRAP(pcToPc);
  KEL_NULLTRAP(newMeds);
  KEL_NULLTRAP(oldToNew);
  const int nbVEdges = artificial->GetVEdgesSize();
  KelM2TuvVEdgeServices& vedgeCalls = KelM2TuvVEdgeServices::Get();
  int count = 0;
  for (int i = 1; i <= nbVEdges; ++i) {
    KelM2TuvVEdge* vedge = VEdgeAt(artificial, i);
    KelEdgeCurve* curve = vedge ? vedgeCalls.GetEdgeCurve(vedge) : nullptr;
    // A v-edge skipped here or below keeps the artificial MED as its owner, and
    // ReleaseArtificialVEdges deletes it afterwards.
    if (!curve) continue;
    KelM2TuvEdge* olds[2] = {nullptr, nullptr};
    int taken = 0;
    for (int m = 1; m <= curve->GetNumberOfCurves() && taken < 2; ++m) {
      auto* pcurve = dynamic_cast<KelPCurve*>(curve->GetCurve(m));
      if (!pcurve) continue;
      olds[taken++] = OldMedOf(pcurve, pcToOldMed, pcToPc);
    }
    if (!olds[0] || !olds[1]) continue;
    KelGevHashTable* sets[2] = {SetOf(oldToNew, olds[0]), SetOf(oldToNew, olds[1])};
    KelM2TuvEdge* shared = nullptr;
    // A MED found in the sets of both old MEDs was made for this pair. These sets count from 0,
    // unlike the object lists.
    for (int k = 0; sets[0] && sets[1] && k < sets[0]->Size() && !shared; ++k) {
      const void* candidate = sets[0]->Get(k);
      if (sets[1]->Locate(candidate)) shared = static_cast<KelM2TuvEdge*>(const_cast<void*>(candidate));
    }
    if (shared) {
      shared->GetLVE()->Append(vedgeCalls.AsObject(vedge));
      // The list and the owner have to change together, because ReleaseArtificialVEdges decides by
      // the owner whether to delete the v-edge.
      vedgeCalls.SetMEdge(vedge, shared);
      continue;
    }
    auto* med = new KelM2TuvEdge(GetEngine(), nullptr, 0);
    auto* vedges = new KelM2TuvObjects(1);
    vedges->Append(vedgeCalls.AsObject(vedge));
    med->SetVEdges(vedges);
    vedgeCalls.SetMEdge(vedge, med);
    for (int s = 0; s < 2; ++s) {
      if (!sets[s]) {
        sets[s] = new KelGevHashTable(nbVEdges);
        oldToNew->Insert(olds[s], sets[s]);
        // Both old MEDs may be one, whose set is now made.
        if (olds[1] == olds[0]) sets[1] = sets[0];
      }
      sets[s]->Insert(med);
    }
    // Every MED made is noted here besides the sets, since this array is what the callers go
    // through to delete those that no loop has taken.
    if (count < nbVEdges) newMeds[count++] = med;
  }
}

// Links the v-edges of the new MEDs into the neighbouring faces and empties oldToNew on the way. A
// new MED stands in the set of each old MED of its pair, so it can be visited twice.
unsigned char KelM2TuvLoop::RelinkVEDsFromNewMEDs(KelGevHashTableWithAssoc* oldToNew) {
  KEL_NULLTRAP(oldToNew);
  unsigned char degenerated = 0;
  for (int i = 1; i <= GetNbEdges(); ++i) {
    KelM2TuvEdge* oldMed = GetMED_ind(i);
    KelGevHashTable* set = oldMed ? SetOf(oldToNew, oldMed) : nullptr;
    if (!set) continue;
    for (int k = 0; k < set->Size(); ++k) {
      auto* med = static_cast<KelM2TuvEdge*>(const_cast<void*>(set->Get(k)));
      if (!med) continue;
      if (med->IsDegenerated()) {
        ErrObjectLevel("::MakeEdgesFromInvalidLoop : error : newMED i %i is degenerated\n", med->GetM2TuvObjectId());
        // The remaining MEDs are still treated and their sets freed; the answer 1 makes the caller
        // throw once everything is released.
        degenerated = 1;
        continue;
      }
      // A MED has two loop slots, so a larger number of users is cut to 2.
      const int users = med->GetNbIncidentLoop() < 2 ? med->GetNbIncidentLoop() : 2;
      for (int slot = 1; slot <= users; ++slot) {
        KelM2TuvLoop* loop = med->GetIncidentLoop(slot);
        if (!loop || !loop->GetFatherFace()) {
          ErrObjectLevel("::MakeEdgesFromInvalidLoop : error : no adjMLO for newMED i %i\n", med->GetM2TuvObjectId());
          continue;
        }
        med->AllocateContextVEdges(loop->GetFatherFace(), nullptr);
        med->Relink_VEDs_in_MFA(loop->GetFatherFace());
      }
    }
    delete set;
    // Removed together with its deletion, so that ReleaseOldToNewTable does not meet a freed set.
    oldToNew->Remove(oldMed);
  }
  return degenerated;
}
