#pragma once
#include "KelGeoOperator.h"

class KelGeoFactory;
class KelListValPCurveDataElement;
class KelMultiSurface;
class KelSoftwareConfiguration;
class KelUnicodeString;

// The loop position operator: for all loops of one face at once, which loop is the outer
// boundary of the face, which are holes, which run around a closed surface and separate it,
// and which configurations are invalid or ambiguous. It works on the face's parameter space
// given as a multi-surface (one surface per patch) and on each loop given as its ordered
// p-curves with their limits and directions. The host records and replays it under the
// identifier "KelPositionLoop".
//
// Calling order: KelCreatePositionLoop, SetFaceName, Run, GetLoopType for each loop, delete.
class KelPositionLoop : public KelGeoOperator {
  KEL_DECLARE_CLASS(KelPositionLoop)
 public:
  // Also the value streamed for a loop's type.
  enum LoopType {
    Unknown = 0,        // not classified (also after an error of the comparison)
    External = 1,       // the outer boundary of the face
    Internal = 2,       // a hole, or a loop on a surface without inside
    U_Separation = 3,   // crosses the seam along V an odd number of times
    V_Separation = 4,   // crosses the seam along U an odd number of times
    UV_Separation = 5,  // odd numbers of crossings in both directions
    Invalid = 6,        // the loops have gaps, or no loop contains another
    Ambiguous = 7       // a single loop on a surface without inside
  };

  ~KelPositionLoop() override;
  // The name of the face being classified, for the traces and statistics: one name for the
  // process, the last one set.
  static void SetFaceName(const KelUnicodeString& name);
  static const KelUnicodeString& GetFaceName();

  // The type of loop index (from 0, in input order); Unknown out of range.
  virtual LoopType GetLoopType(int index) const = 0;

 protected:
  explicit KelPositionLoop(KelGeoFactory* factory, KelSoftwareConfiguration* configuration = nullptr)
      : KelGeoOperator(factory, configuration) {}
};

// A new operator on the multi-surface (not owned: it must outlive the operator) and the
// loops: lists[i] is loop i, a null entry a loop without p-curve. The lists are copied; the
// caller keeps and deletes them. Degeneracy: bit 8 side 0 (down) degenerated, 4 side 1
// (right), 2 side 2 (up), 1 side 3 (left), 0x80 not computed. Null when memory is short.
KelPositionLoop* KelCreatePositionLoop(KelGeoFactory* factory, KelSoftwareConfiguration* configuration,
                                       const KelMultiSurface* multiSurface, KelListValPCurveDataElement** lists,
                                       unsigned int nbLoops, unsigned char degeneracy);

// The replay's loader: the operator rebuilt from a recorded input, ready to run.
extern "C" __attribute__((visibility("default"))) KelGeoOperator* KelLoadKelPositionLoop(KelGevStream& stream);
