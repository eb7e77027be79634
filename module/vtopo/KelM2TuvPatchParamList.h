#pragma once
#include "KelRawCollPV.h"

class KelM2TuvObject;
class KelM2TuvPatchParam;
class KelPoint;

// Heap copies of patch parameters, 1-based, owned by the list. The plain list operations of
// the host list neither copy nor delete: RemoveAllAndDelete gives the copies back.
class KelM2TuvPatchParamList : public KelRawCollPV {
 public:
  KelM2TuvPatchParamList() = default;
  ~KelM2TuvPatchParamList() override;
  KelM2TuvPatchParamList(const KelM2TuvPatchParamList&) = delete;
  KelM2TuvPatchParamList& operator=(const KelM2TuvPatchParamList&) = delete;

  KelM2TuvPatchParam* Get(int position) const { return static_cast<KelM2TuvPatchParam*>((*this)[position]); }
  void AppendCopies(const KelM2TuvPatchParamList& other);
  void AppendCopy(const KelM2TuvPatchParam& param);
  // From the last to the first; the host list's memory handling is not ours to choose.
  void RemoveAllAndDelete(int memoryHandling = 0);
};

// In the host's debug mode at trace level 2 or more: one error-trace line on the object's
// behalf when the points of the macro point spread wider than the curve tolerance around
// their barycentre, or always when forced.
void KelM2TuvCheckMacroPoint(KelM2TuvObject* object, KelPoint* point, int force);
