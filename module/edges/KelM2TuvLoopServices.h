#pragma once
#include "KelM2TuvSeam.h"

class KelM2TuvEdge;
class KelM2TuvFace;
class KelM2TuvLoop;
class KelM2TuvMigrObject;
class KelM2TuvObjects;

// What an edge asks of the loops that use it: the loop's face, the side the edge runs on in
// it, its size and thin status, and the loop's list helpers. The loops stand on the floor above
// the edges, while an edge holds its incident and thin loops: this is the seam where the edges
// call upwards. The loops' floor implements it and installs its implementation when the module
// is loaded. Loops are passed as the edge holds them; each member is called with a non-null
// loop.
class KelM2TuvLoopServices : public KelM2TuvSeam<KelM2TuvLoopServices> {
 public:
  virtual ~KelM2TuvLoopServices() = default;

  // The loop as the migration object it is.
  virtual KelM2TuvMigrObject* AsObject(KelM2TuvLoop* loop) = 0;
  virtual KelM2TuvFace* GetFatherFace(const KelM2TuvLoop* loop) = 0;
  // As KelM2TuvLoop::GetMEDside_med: +1 or -1, 2 for an edge not in the loop.
  virtual short GetMEDside_med(const KelM2TuvLoop* loop, const KelM2TuvEdge* med) = 0;
  virtual int GetNbEdges(const KelM2TuvLoop* loop) = 0;
  virtual int GetThinStatus(const KelM2TuvLoop* loop) = 0;

  // The loop's list helpers (KelM2TuvLoop::TranslateListFrom, OUTTRACE_LMED_KYID).
  virtual void TranslateListFrom(int start, KelM2TuvObjects& list) = 0;
  virtual void OUTTRACE_LMED_KYID(const KelM2TuvObjects& meds, const char* prefix, int perLine) = 0;
};
