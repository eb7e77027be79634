#pragma once
#include "KelMMMObject.h"

class KelMMMEdge;
class KelMMMFace;

// An M loop of one face: its edges in order, each with its orientation in the loop (1 or -1),
// and the couples of ranks of an edge that the loop runs through twice.
class KelMMMLoop : public KelMMMObject {
 public:
  // The loop belongs to the face given; the face's implementation object is handed to the
  // module with it.
  KelMMMLoop(KelMMMEngine* engine, KelMMMFace* face, std::uint64_t key);

  // The face the loop was made for, null once that face is deleted.
  KelMMMFace* GetFace() const;
  bool AddEdge(KelMMMEdge* edge, short orientation);
  bool AddDupEdCouple(int rank1, int rank2);
  bool GetEdges(KelMMMObjects& edges) const;

 private:
  KelMMMFace* _face;  // not owned
};
