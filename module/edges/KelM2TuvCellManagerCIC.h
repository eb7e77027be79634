#pragma once
// What the cell manager's files share and nothing else reads: the record of one comparison of
// the ends of two edge curves, the step history of the CMC/CIC choice, and the helpers of
// their operators.
#include <memory>
#include <vector>

#include "KelCrvParam.h"
#include "KelMathPoint.h"
#include "KelUnicodeString.h"

class KelEdgeCurve;
class KelGeoFactory;
class KelM2TuvCellManager;
class KelPCurve;
class KelSoftwareConfiguration;

enum KelM2TuvExtremitiesResult {
  M_EVAL_EXTREMITIES_UNKNOWN = -1,
  M_EVAL_EXTREMITIES_OK_CONFUSED = 0,
  M_EVAL_EXTREMITIES_KO_INVERTED = 1,
  M_EVAL_EXTREMITIES_KO_UNREACHED = 2
};
const char* GetStrExtremitiesResult(int result);

// One comparison of the ends of the merged curve ("cec_one") and of the intersection-step
// curve ("cec_two").
struct KelM2TuvExtremitiesRecord {
  struct Curve {
    KelEdgeCurve* curve = nullptr;
    KelCrvParam start, end;
    KelMathPoint startPoint, endPoint;
    const char* name = "";
  };
  const KelM2TuvCellManager* manager = nullptr;
  Curve one, two;
  double dss = 0, dee = 0, dse = 0, des = 0;
  double tolpt = 0;
  double startMiss = -1, endMiss = -1;
  int result = M_EVAL_EXTREMITIES_UNKNOWN;
};

// The inputs of the last CMC/CIC choice and the codes of its steps, kept in the host's debug
// mode only, for the process.
struct KelM2TuvCICHistory {
  static constexpr int MaxCodes = 9;
  KelGeoFactory* factory = nullptr;
  KelSoftwareConfiguration* config = nullptr;
  KelPCurve* pc1 = nullptr;
  int ori1 = 0;
  KelPCurve* pc2 = nullptr;
  int ori2 = 0;
  std::vector<int> codes;
  // Null while no choice runs.
  static std::unique_ptr<KelM2TuvCICHistory>& Current();
};
