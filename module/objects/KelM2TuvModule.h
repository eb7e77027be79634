#pragma once
#include "KelGeoOpTimer.h"
#include "KelString.h"
#include "KelUnicodeString.h"

// What the module reads and makes once, when its library is loaded, for the classes that use
// it later: environment texts (null: not set; any text, even empty, counts as set), debug
// integers (0 unless the host's debug mode is on), the identifiers of the host operators the
// module offers and the timer of the p-curve-list merger. Later changes of the environment are
// not seen.
//
// Switches whose one reader reads them once itself ("KelM2TuvNullKey") and the switch
// table's no-default values are not kept here.
class KelM2TuvModule {
 public:
  // The engine runs as a host operator, to be recorded.
  static const char* const EngineOperatorTest;  // "KelM2Tuv_EngineOperator_Test"
  static const KelString EngineOperatorId;      // "KelM2TuvEngineOperator"
  // The faces a replayed transfer keeps, and their neighbours.
  static const int ReplayKeyMFace;                                  // "KelM2Tuv_GevReplay_KeyMFace"
  static const int ReplayKeyMFaceVoisins;                           // "KelM2Tuv_GevReplay_KeyMFace_Voisins"
  static const char* const CheckInput;                              // "KelM2TuvCheckInput"
  static const char* const CheckOutput;                             // "KelM2TuvCheckOutput"
  static const KelString LPCMergerId;                               // "KelLPCMerger"
  static KelGeoOpTimer LPCMergerTimer;                              // named "KelLPCMerger"
  // Each transfer freezes its own result, and the engine's deletion does not freeze again.
  static const bool FreezeEnd;                                      // "KelM2TuvFreezeEnd" is set
  static const char* const CheckLoopActivate;                       // "KelM2Tuv_CheckLoop_Activate"
  static const int OptiForCurveMerger3;                             // "M2Tuv_GEO_OptiForCurveMerger3"
  static const char* const OldInternalContourDegen;                 // "KelM2TuvOldInternalContourDegen"
  static const char* const ResetFastBoxOnFilletBeforeFaceCreation;  // "KelM2Tuv_ResetFastBoxOnFilletBeforeFaceCreation"
  static const char* const ExplicitCheckIntegrationNoNullArea;      // "KelM2TuvTuv_ExplicitCheckIntegration_NoNullArea"
  static const bool PositionLoopDebug;                              // "KelPositionLoopDebug" is set
  static const char* const PositionLoopFile;                        // "KelPositionLoopFile"
  static const KelUnicodeString PositionLoopPrefix;                 // "KelPositionLoopPrefix", empty when not set
  static const char* const PositionLoopStats;                       // "KelPositionLoopStats"
  static const KelString PositionLoopId;                            // "KelPositionLoop"
};
