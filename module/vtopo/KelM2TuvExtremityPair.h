#pragma once

class KelM2TuvEdge;
class KelM2TuvExtremityData;
class KelM2TuvLoop;
class KelM2TuvObject;
class KelM2TuvPatchParam;
class KelM2TuvVEdge;

// The two places on either side of a cut in a chain of v-edges (a loop crossing the seam of
// a closed surface, a virtual contour with two free ends): extremity 1 and extremity 2.
// The owner (a loop or a virtual contour) is not owned; the two records belong to the pair.
// A record may be missing: the getters then give null, GetPatchParams leaves that output as
// it was, and the setters leave that side alone.
class KelM2TuvExtremityPair {
 public:
  explicit KelM2TuvExtremityPair(KelM2TuvObject* owner);
  // Each record copied field by field, the edge resolved as GetEdges resolves it: the copy
  // names the M edges even where the source only had v-edges.
  KelM2TuvExtremityPair(const KelM2TuvExtremityPair& other);
  KelM2TuvExtremityPair& operator=(const KelM2TuvExtremityPair&) = delete;
  virtual ~KelM2TuvExtremityPair();

  KelM2TuvObject* GetOwner() const { return _owner; }
  // The record of extremity k (1 or 2), null otherwise or when missing.
  KelM2TuvExtremityData* GetExtremity(int k) const;

  // Each extremity's edge, or the M edge of its v-edge when the edge is null.
  void GetEdges(KelM2TuvEdge*& first, KelM2TuvEdge*& second) const;
  void GetLoops(KelM2TuvLoop*& first, KelM2TuvLoop*& second) const;
  void GetVEdges(KelM2TuvVEdge*& first, KelM2TuvVEdge*& second) const;
  void GetPatchParams(KelM2TuvPatchParam& first, KelM2TuvPatchParam& second) const;
  void SetEdges(KelM2TuvEdge* first, KelM2TuvEdge* second);
  void SetLoops(KelM2TuvLoop* first, KelM2TuvLoop* second);
  void SetVEdges(KelM2TuvVEdge* first, KelM2TuvVEdge* second);
  void SetPatchParams(const KelM2TuvPatchParam& first, const KelM2TuvPatchParam& second);

  // Exchanges extremity 1 and extremity 2.
  void Swap();
  // For k 1 or 2, exchanges the content of extremity k with extremity k of the other pair,
  // the edges resolved as GetEdges resolves them; any other k does nothing.
  void SwapExtremityWith(int k, KelM2TuvExtremityPair& other);

  // One line per extremity, when traces are on.
  void Trace() const;

 protected:
  // Forgets the record of extremity k (1 or 2): the pair then acts as one whose record could
  // not be made.
  void DropExtremity(int k);

 private:
  void TraceExtremity(const KelM2TuvExtremityData* record, const char* title) const;

  KelM2TuvObject* _owner;  // not owned
  KelM2TuvExtremityData** _records;  // owned: the array and both records
};
