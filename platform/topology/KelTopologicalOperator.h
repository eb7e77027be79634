#pragma once
#include "KelListPtrs.h"
#include <vector>

#include "KelRawCollVal.h"
#include "KelRef.h"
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
  ~KelTopologicalOperator() override;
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
  // The cut of a face by an edge that crosses it from boundary to boundary, in two steps.
  // SplitEdge brings the edge's ends onto the face's boundary: an end at a vertex of the
  // face is merged into it, an end on an edge of the face splits that edge there (the piece
  // from the cut on is a new edge on the same edge curve, with trimmed copies of the p-curves,
  // put after the first piece in every loop and wire that used the edge, and reported as its
  // image beside the edge itself). It answers the new pieces in results, each with the flag
  // 0 (none is for the caller to remove), and their number, and keeps the cut to come. An end
  // that is on no vertex nor edge of the face is refused with a KelTopError.
  int SplitEdge(KelEdge* edge, KelFace* face, KelListPtrKelEdge& results, KelRawCollint& flags);
  // Cuts each face of the shell along the edges SplitEdge kept for it, in the order they were
  // kept, each in the piece of the face that the cuts before it left where it lies: the loop
  // through both ends of the cut is shared into the part from its start to its end, closed by
  // the cut run backwards, which stays the piece's, and the rest, closed by the cut, which
  // becomes the loop of a new face on the same surface, put in the shell with the face's
  // orientation and reported as the piece's image beside the piece itself; a cut between two
  // loops of the piece joins them into one that runs along the cut both ways. The p-curves go
  // with their uses; the piece's other loops go to the part that holds them in the parameter
  // plane. mode is the host's and is not looked at.
  void DisconnectShell(KelShell* shell, int mode);
  // Forgets the cuts kept for the faces of the shell.
  void CleanDisconnectInfo(KelShell* shell);
  // Marks the body active (KelCXForceActivate).
  void ForceActivate(KelBody* body);

 private:
  void Journal(const KelGeometry* from, const KelGeometry* to);
  // Splits the edge at the ratio of its span, the new vertex there; answers the new piece.
  KelEdge* SplitAt(KelEdge* edge, double ratio, KelVertex* vertex);
  int SplitEdgeEnds(KelEdge* edge, KelFace* face, KelListPtrKelEdge& results, KelRawCollint& flags);
  // Answers the new face, null when the cut joined two loops.
  KelFace* Disconnect(KelShell* shell, const std::vector<KelFace*>& pieces, KelEdge* cut);
  KelBody* _body;  // not held: the caller's working body
  struct Cut {
    KelRef<KelFace> face;
    KelRef<KelEdge> edge;
  };
  std::vector<Cut> _cuts;
};
