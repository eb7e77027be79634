#pragma once

class KelBody;
class KelGeoFactory;
class KelGevJournalList;

// The healing of a body by Open CASCADE's shape healing, behind the host's healing operators
// (KelTopBodyHealerOperator, KelHealing). The body is exported and its export healed with the
// factory's resolution as precision and the model size as the largest tolerance (shape fixes
// first, then the fixes of wire gaps and small edges when the shape is still refused), on a
// copy of its geometry, so that the body given is never changed. The healed shape must pass
// Open CASCADE's check; it is then imported into the factory as a new body, which must pass
// the host's rule set and, exported again, Open CASCADE's check.
//
// A body already valid is its own result. A body that cannot be exported, or whose healing
// does not make it valid, has no result, and nothing of the attempt stays in the factory; a
// failure of the kernel during the healing is thrown as a KelTopError (OcctFailureId) once
// nothing of it stays there.
// The journal, when there is one, receives for every vertex, edge and face of the body its
// image in the new body (a modification), or its deletion when the healing removed it.
class KelTopShapeHealing {
 public:
  KelTopShapeHealing(KelGeoFactory* factory, KelBody* body, KelGevJournalList* journal);

  bool IsHealed() const { return _result != nullptr; }
  // The body itself, a new body of the factory (borrowed), or null.
  KelBody* GetResult() const { return _result; }
  // The largest tolerance of the result's edges and vertices: the widest gap the result's
  // cells still hold together; 0 without result.
  double GetMaxDeviation() const { return _maxDeviation; }

 private:
  KelBody* _result = nullptr;
  double _maxDeviation = 0;
};
