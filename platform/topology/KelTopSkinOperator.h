#pragma once
#include "KelSurLimits.h"
#include "KelTopOperator.h"

class KelShell;
class KelSurface;

// The host's skin operator: a new body holding one loose shell of one face on the surface,
// over the given limits (the surface's own when none): the face is +1 on its surface and in
// the shell, and its one loop runs along the four sides of the parameter box,
// counterclockwise. Each side is an edge on a sim curve of its p-line; two opposite sides that
// are the same curve of space (a closed surface over its whole period) make one seam edge
// used twice. A side that shrinks to a point (the pole of a sphere, the apex of a cone) has no
// edge: its two corners are one vertex, which the loop passes from the edge before to the edge
// after (the export draws OCCT's degenerated edge there).
class KelTopSkinOperator : public KelTopOperator {
  KEL_DECLARE_CLASS(KelTopSkinOperator)
 public:
  KelTopSkinOperator(KelGeoFactory* factory, const KelTopData* topData, KelSurface* surface, const KelSurLimits* limits);
  int RunOperator() override;
  KelShell* GetShell() const { return _shell; }

 private:
  KelSurface* _surface;  // the caller's
  KelSurLimits _limits;
  KelShell* _shell = nullptr;  // in the result body
};

// A new operator, of freeze mode 1 (its result is completed and frozen by Run), removed by the
// caller (Remove).
KelTopSkinOperator* KelCreateTopSkin(KelGeoFactory* factory, const KelTopData* topData, KelSurface* surface,
                                     const KelSurLimits* limits = nullptr);
