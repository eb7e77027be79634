#pragma once
#include "KelM2TuvObject.h"

class KelM2TuvEdge;
class KelM2TuvFace;
class KelM2TuvObjects;
class KelM2TuvUGData;

// The manager of exotic face topology. On one M edge it carries the split of a closed edge
// by its own v-edges and the update of the loops that own the edge, for one call each; on a
// face it converts loops that each run once around a closed surface into one loop closed in
// the surface's parameters.
//
// Owned: the face's UG data copy. Not owned: the face, the edge, the loops.
class KelM2TuvExoticManager : public KelM2TuvObject {
  KEL_DECLARE_CLASS(KelM2TuvExoticManager)

 public:
  KelM2TuvExoticManager(KelM2TuvEngine* engine, KelM2TuvEdge* medge);
  KelM2TuvExoticManager(KelM2TuvEngine* engine, KelM2TuvEdge* medge, KelM2TuvObjects* loops);
  // The face form, holding its own copy of the face's UG data (KelM2TuvExoticManagerUG.cpp).
  KelM2TuvExoticManager(KelM2TuvEngine* engine, KelM2TuvFace* face, const KelM2TuvUGData& ugData);
  ~KelM2TuvExoticManager() override;
  KelM2TuvExoticManager(const KelM2TuvExoticManager&) = delete;
  KelM2TuvExoticManager& operator=(const KelM2TuvExoticManager&) = delete;

  KelM2TuvFace* GetFace() const { return _face; }
  KelM2TuvEdge* GetEdge() const { return _edge; }
  KelM2TuvObjects* GetLoops() const { return _loops; }
  bool HasUGData() const { return _ugData != nullptr; }
  KelM2TuvUGData* GetUGData() const { return _ugData; }
  unsigned char GetResult() const { return _result; }

  // The split of the edge (KelM2TuvEdgeSplit) and the update of the loops; each stores its
  // answer as the result.
  int SplitEdge_NEW(bool& splitDone);
  bool SplitEdge_OLD();
  bool UpdateLoopsOwningSplittedEdge(double sqTolerance);

  // Whether the face's loops run around its closed surface as the two-loop ("UG") topology
  // does, filling the UG data on the way: the closure, the number of loops, the loops open
  // in UV. Never throws for a refused face.
  static bool FindExoticUGTopology(KelM2TuvFace* face, KelM2TuvUGData& ugData);
  // Converts the face's two loops into one loop closed in UV; the result says whether it did.
  void Run();
  // The merge of the conversion's two seam edges at level 8; 0 without UG data.
  int MergeUGEdgesOnSeam();

 private:
  KelM2TuvFace* _face = nullptr;     // not owned
  KelM2TuvEdge* _edge = nullptr;     // not owned
  KelM2TuvObjects* _loops = nullptr;  // not owned
  KelM2TuvUGData* _ugData = nullptr;  // owned; only a face manager has one
  unsigned char _result = 0;
};

// Null for a null edge; else a manager on the edge's engine.
KelM2TuvExoticManager* CreateM2TuvExoticManager(KelM2TuvEdge* medge);
KelM2TuvExoticManager* CreateM2TuvExoticManager(KelM2TuvEdge* medge, KelM2TuvObjects* loops);
// Null for a null face, or UG data that do not hold the two-loop configuration.
KelM2TuvExoticManager* CreateM2TuvExoticManager(KelM2TuvFace* face, const KelM2TuvUGData& ugData);
