#pragma once

class KelM2TuvEdge;
class KelM2TuvLoop;
class KelM2TuvObject;
class KelM2TuvObjects;
class KelM2TuvVEdge;

// Splits one M edge by its own v-edges: each v-edge becomes an M edge of its own (a child),
// so that a closed edge becomes a chain of open ones; then the children take the edge's place
// in the loops that use it. Made on the caller's stack for one call.
//
// The children belong to the split edge (its children list, in the order of its former v-edge
// list); each child owns its one v-edge. A child is never split again.
//
// Nothing is thrown: failures are answers and trace lines.
class KelM2TuvEdgeSplit {
 public:
  explicit KelM2TuvEdgeSplit(KelM2TuvEdge* med) : _med(med) {}
  virtual ~KelM2TuvEdgeSplit() { _med = nullptr; }
  KelM2TuvEdgeSplit(const KelM2TuvEdgeSplit&) = delete;
  KelM2TuvEdgeSplit& operator=(const KelM2TuvEdgeSplit&) = delete;

  // True when split; an edge split before, of fewer than two v-edges or with a vertex is not.
  bool Split_MED_by_its_own_LVED_OLD();
  // 1 when split (splitDone set) or nothing to do (split before, one v-edge); 0 on failure.
  int Split_MED_by_its_own_LVED_NEW(bool& splitDone);
  // Puts the children in place of the edge in each loop, each pass at the first occurrence
  // left; true when every loop was updated (an empty list too). sqTolerance: squared.
  bool UpdateLoops(KelM2TuvObjects* loops, double sqTolerance);
  // Whether the children, the split edge being at position of nbMeds in the loop, already
  // start at the child met first after the previous edge; when not, start is the position to
  // rotate them to.
  bool CheckChildrenOrder(KelM2TuvLoop* loop, double sqTolerance, int position, int nbMeds,
                          KelM2TuvObjects* children, int& start);
  // The list of edges on the main channel, headed by the texts and objects given (any null).
  static void OUTTRACE_LMED(const char* text1, const KelM2TuvObject* object1, const char* text2,
                            const KelM2TuvObject* object2, const char* text3, const KelM2TuvObjects* meds);

 private:
  // The children, or null when the build failed (the edge then keeps its v-edges).
  KelM2TuvObjects* Build_LMED_from_MED();
  KelM2TuvEdge* Build_MED_from_own_VED(KelM2TuvVEdge* vedge);
  // Gives every v-edge back to the edge and deletes the children made so far.
  void ReleaseChildren(KelM2TuvObjects* children);
  void Update_MED(KelM2TuvObjects* children);
  bool Update_edge_in_LOO(KelM2TuvLoop* loop, double sqTolerance);

  KelM2TuvEdge* _med;  // not owned
};
