#pragma once
#include "KelTopOperator.h"

class KelBody;
class KelEdge;
class KelFace;
class KelLoop;

// The part of the host's boolean operator that the module uses: finding the loop of a face
// that holds an edge. The body is the host's argument; the search needs only the face.
class KelTopBooleanOperator : public KelTopOperator {
  KEL_DECLARE_CLASS(KelTopBooleanOperator)
 public:
  KelTopBooleanOperator(KelGeoFactory* factory, const KelTopData* topData, KelBody* body);
  // The first loop of the face that uses the edge; null when none does or either is null.
  KelLoop* RetrieveLoop(const KelEdge* edge, const KelFace* face) const;
};

// A new operator, removed by the caller (Remove).
KelTopBooleanOperator* KelCreateTopBooleanOperator(KelGeoFactory* factory, const KelTopData* topData, KelBody* body);
