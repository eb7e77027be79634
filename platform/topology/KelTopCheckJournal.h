#pragma once
#include "KelBaseUnknown.h"

class KelBody;
class KelGeoFactory;

// What a recorded run of a topological operator gave, as the replay reads it back: whether
// there was a result body, its numbers of lumps, shells, faces, loops, edges and vertices, and
// the host check verdict on it (0 valid, 2 not). It holds a reference on the factory of the
// replay it was read in. Reference counted.
class KelTopCheckJournal : public KelBaseUnknown {
  KEL_DECLARE_CLASS(KelTopCheckJournal)
 public:
  struct Result {
    bool hasBody = false;
    int nbLumps = 0;
    int nbShells = 0;
    int nbFaces = 0;
    int nbLoops = 0;
    int nbEdges = 0;
    int nbVertices = 0;
    int checkVerdict = 2;
  };
  // The result of a body (none: no body).
  static Result ResultOf(const KelBody* body);

  KelTopCheckJournal(KelGeoFactory* factory, const Result& result);
  KelGeoFactory* GetFactory() const { return _factory; }
  const Result& GetResult() const { return _result; }

 protected:
  ~KelTopCheckJournal() override;

 private:
  KelGeoFactory* _factory;  // one reference
  Result _result;
};
