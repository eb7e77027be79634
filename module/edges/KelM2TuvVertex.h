#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "KelM2TuvMigrObject.h"
#include "KelMathPoint.h"

class KelMMMVertex;
class KelVertex;

// The implementation object of an M vertex: the point and, when the caller gives one, the
// vertex tolerance. It has no migration of its own; its host vertex is the one the first
// v-edge end at this vertex makes or offers, and every later end must use the same one.
// The host vertex lives in the factory and is not owned.
class KelGevJournalList;

class KelM2TuvVertex : public KelM2TuvMigrObject {
  KEL_DECLARE_CLASS(KelM2TuvVertex)

 public:
  KelM2TuvVertex(KelM2TuvEngine* engine, KelMMMVertex* mvertex, uint64_t key);
  ~KelM2TuvVertex() override;

  void SetPoint(const KelMathPoint& point) { _point = point; }
  const KelMathPoint& GetPoint() const { return _point; }
  // A tolerance of 0 is a tolerance given all the same.
  void SetVertexTolerance(double tolerance) {
    _tolerance = tolerance;
    _hasTolerance = 1;
  }
  double GetVertexTolerance() const { return _tolerance; }
  bool HasVertexTolerance() const { return _hasTolerance != 0; }

  // The host vertex, made in the working body on the first call.
  KelVertex* GetVertex();
  // The host vertex when one is held; nothing is made (for traces and dumps).
  KelVertex* GetVertexIfAny() const { return _shared ? _shared->vertex : _vertex; }
  // Takes the host vertex when none is held, accepts the held one again, and refuses any
  // other with the internal error "MiscErrorERR_300": two host vertices for one M vertex
  // would split the topology at that corner.
  void CheckVertex(KelVertex* vertex);
  // After a merge of host vertices, without any test.
  void ReplaceVertex(KelVertex* vertex) { HostVertex() = vertex; }

  // M vertices that a repair brings onto one point (those of a thin face merged away that
  // lie within the resolution of each other) share one host vertex from then on: what one makes, accepts or is given, the
  // others hold too. False, and nothing shared, when both already hold different host
  // vertices.
  bool ShareHostVertexWith(KelM2TuvVertex* other);
  bool SharesHostVertexWith(const KelM2TuvVertex* other) const {
    return other == this || (_shared && _shared == other->_shared);
  }

  // A vertex is never migrated by itself.
  void Migrate(KelBody*) override {}
  void GetResultingCells(KelListPtrKelCell& cells) override;
  // Appends the last images of a host cell in a healing report (the cell itself without
  // report). A cell the report lost is a broken invariant: the images found stay appended, the
  // cell stands for the lost ones, and the collection ends in the null trap.
  static void AppendLastImages(KelCell* cell, const KelGevJournalList* report, KelListPtrKelCell& cells);

 private:
  // The host vertex of M vertices brought together, and who they are.
  struct SharedHostVertex {
    KelVertex* vertex = nullptr;              // not owned
    std::vector<KelM2TuvVertex*> members;     // not owned; a vertex leaves on deletion
  };
  KelVertex*& HostVertex() { return _shared ? _shared->vertex : _vertex; }

  KelVertex* _vertex = nullptr;  // not owned; unused while shared
  double _tolerance = 0.0;
  unsigned char _hasTolerance = 0;
  KelMathPoint _point;
  std::shared_ptr<SharedHostVertex> _shared;
};
