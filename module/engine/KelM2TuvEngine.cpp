#include "KelM2TuvEngine.h"

#include "KelM2TuvMigrObjectHTab.h"
#include "KelM2TuvTracePrint.h"

namespace {

constexpr int TableBuckets = 100;

// Owners first, so that an object goes before the objects it refers to; whatever is left,
// last.
constexpr KelMMMType DeletionOrder[] = {KelMMMBodyType,  KelMMMLumpType, KelMMMVolumeType, KelMMMShellType,
                                        KelMMMFaceType,  KelMMMLoopType, KelMMMWireType,   KelMMMEdgeType,
                                        KelMMMPCurveType, KelMMMSurfaceType, KelMMMUnknownType};

}  // namespace

KelM2TuvEngine::KelM2TuvEngine()
    : _objectTable(new KelM2TuvMigrObjectHTab(KelM2TuvMigrObjectKey, KelM2TuvMigrObjectCompare, TableBuckets)) {}

KelM2TuvEngine::~KelM2TuvEngine() {
  for (KelMMMType type : DeletionOrder) DeleteType(type);
  delete _objectTable;
  _objectTable = nullptr;
  TraceObjectCounts();
}

void KelM2TuvEngine::TraceObjectCounts() const {
  OutPrintf("KelM2TuvEngine::~KelM2TuvEngine : nobj M2Tuv : %d\n", GetM2TuvObjectIdSum());
  for (int type = 1; type < KelM2TuvTypeCount; ++type)
    if (_nbCreatedByType[type] > 0)
      OutPrintf("KelM2TuvEngine::~KelM2TuvEngine : nobjcretyp [%s] : %d\n", KelM2TuvObject::TraceNameChar(type),
                _nbCreatedByType[type]);
}
