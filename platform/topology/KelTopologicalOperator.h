#pragma once
#include "KelListPtrs.h"
#include "KelRawCollVal.h"
#include "KelTopOperator.h"

class KelBody;
class KelEdgeCurve;
class KelEdge;
class KelFace;
class KelVertex;
class KelShell;

// The host's topological operator on the cells of a body: merges of confused edges and
// vertices. Each merge keeps the first cell, puts it in place of the second everywhere, takes
// the second out of the factory (a held one stays readable and answers a null container, see
// KelCell) and reports the second's image to the top data's journal (KelGevJournal::
// Modification), so that FindLasts follows it.
class KelTopologicalOperator : public KelTopOperator {
  KEL_DECLARE_CLASS(KelTopologicalOperator)
 public:
  KelTopologicalOperator(KelGeoFactory* factory, const KelTopData* topData, KelBody* body);
  KelBody* GetBody() const { return _body; }

  // Merges the second edge into the first when every point of the second lies within the
  // tolerance of the first's curve: the first takes the second's uses in loops and wires
  // (turned when the edges run opposite ways) and its p-curves, their end vertices are merged
  // (MergeVertices), and the second goes. Answers the edge curve of the merged edge (the
  // first's). Edges that are not confused, or without curve, are refused with a KelTopError
  // and nothing changes. mode is the host's merge mode; the way the edges run is read from
  // their geometry, so it is not looked at.
  KelEdgeCurve* ComputeMerge(KelEdge* kept, KelEdge* merged, double tolerance, int mode);
  // Merges the second vertex into the first: every edge end on the second goes to the first
  // with its point on edge curve, and the first's macro point gathers the second's points.
  // modified receives the edges moved, deleted the second vertex (both may be null); mode is
  // the host's and is not looked at. Answers 1 (0 when both are the same vertex).
  int MergeVertices(KelVertex* kept, KelVertex* merged, int mode, KelListPtrKelCell* modified,
                    KelListPtrKelCell* deleted);
  // The cut of a face by an edge that crosses it, and the disconnection of a shell along the
  // edges of such cuts, are not built here: each fails loudly with the fatal routine.
  int SplitEdge(KelEdge* edge, KelFace* face, KelListPtrKelEdge& results, KelRawCollint& flags);
  void DisconnectShell(KelShell* shell, int mode);
  void CleanDisconnectInfo(KelShell* shell);
  // Marks the body active (KelCXForceActivate).
  void ForceActivate(KelBody* body);

 private:
  void Journal(const KelGeometry* from, const KelGeometry* to);
  KelBody* _body;  // not held: the caller's working body
};
