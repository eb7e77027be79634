#pragma once
// The message catalogue of the module's errors and its keys. A key is a name, "ERR_" and the
// message number: 300 to 399 internal errors, 400 to 499 input errors, 2000 and above
// warnings. The texts of the messages live in the host's catalogue file.

constexpr const char KelM2TuvCatalogError[] = "KelM2TuvCatalogError";

// Internal errors (KelM2TuvInternalError).
constexpr const char KelM2TuvKeyMiscError300[] = "MiscErrorERR_300";
constexpr const char KelM2TuvKeyCurve301[] = "CurveERR_301";
constexpr const char KelM2TuvKeyLowMemory310[] = "LowMemoryERR_310";

// Input errors (KelM2TuvInputError).
constexpr const char KelM2TuvKeyZEdge400[] = "ZEdgeERR_400";
constexpr const char KelM2TuvKeyMisOrientedFace403[] = "MisOrientedFaceERR_403";
constexpr const char KelM2TuvKeyUnMergedEdge404[] = "UnMergedEdgeERR_404";
constexpr const char KelM2TuvKeyZEdge405[] = "ZEdgeERR_405";
constexpr const char KelM2TuvKeyInvalidDomain410[] = "InvalidDomainERR_410";
constexpr const char KelM2TuvKeyIntersectingLoops412[] = "IntersectingLoopsERR_412";
constexpr const char KelM2TuvKeyThinFace414[] = "ThinFaceERR_414";
constexpr const char KelM2TuvKeyInvalidEdgeConfiguration415[] = "InvalidEdgeConfigurationERR_415";
constexpr const char KelM2TuvKeyInvalidInputFace416[] = "InvalidInputFaceERR_416";
constexpr const char KelM2TuvKeyNotSplittedFace418[] = "NotSplittedFaceERR_418";
constexpr const char KelM2TuvKeyCurveOutsideSupportMaxLimits419[] = "CurveOutsideSupportMaxLimitsERR_419";
constexpr const char KelM2TuvKeyInvalidWireGap420[] = "InvalidWireGapERR_420";
constexpr const char KelM2TuvKeyMigrationKeyRedefinition421[] = "MigrationKeyRedefinitionERR_421";

// Warnings: input errors of host error type 3 (KelM2TuvInputWarning).
constexpr const char KelM2TuvKeyEdgeGapInLoop2001[] = "EdgeGapInLoopERR_2001";
constexpr const char KelM2TuvKeyEmptyShell2002[] = "EmptyShellERR_2002";
constexpr const char KelM2TuvKeyThinFace2003[] = "ThinFaceERR_2003";

// The host error type of a warning.
constexpr int KelM2TuvWarningErrorType = 3;
