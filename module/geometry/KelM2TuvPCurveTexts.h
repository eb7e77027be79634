#pragma once
#include "KelListPtrs.h"
#include "KelUnicodeString.h"

class KelCurve;
class KelEdgeCurve;
class KelGeometry;
class KelM2TuvObject;
class KelMathPoint;
class KelPCurve;

// The trace texts of p-curves and p-curve lists, and the end-point evaluation they share with
// the curve builder. The texts append to the caller's text and answer the characters added;
// prefix and suffix may be null.
//
// A p-curve's surface is shown as the patches it supports when the trace mode SUPAT (as found
// at the first call of the process) is on and an owner is given: a patch owns its own
// surface; a face looks the surface up in the patch service of its surface; an edge does so
// in each of its incident faces. Without those patches, the surface's type and tag.

// prefix, then a p-curve as AddStrPCurveOnFace shows it, any other geometry by its type and
// tag, then suffix.
int AddStrGeometryOrPCurve(KelUnicodeString& text, KelGeometry* geometry, KelM2TuvObject* owner = nullptr,
                           const char* prefix = nullptr, const char* suffix = nullptr);
// prefix, the p-curve's type and tag, its surface after "/", then suffix.
int AddStrPCurveOnFace(KelUnicodeString& text, KelPCurve* pcurve, KelM2TuvObject* owner = nullptr,
                       const char* prefix = nullptr, const char* suffix = nullptr);
// The patches that the owner (a patch, a face, or an edge through its two faces) has for the
// surface as key, each between prefix and suffix; answers the characters added, 0 for another
// owner. It reads the face and the edge, so it is made on the face's floor
// (face/KelM2TuvPCurveTextsFace.cpp): the texts of p-curves call up to it there.
int AddStrPatchesFromOwner(KelUnicodeString& text, KelGeometry* geometry, KelM2TuvObject* owner, const char* prefix,
                           const char* suffix);
// The patches found from the owner for the geometry as key, each between prefix and suffix;
// without them, the geometry's type and tag between prefix and suffix.
int AddStrPCurveWithOwner(KelUnicodeString& text, KelGeometry* key, KelM2TuvObject* owner,
                          const char* prefix = nullptr, const char* suffix = nullptr);
// One list entry: prefix, the rank, then " : NULL KelPCurve" for an empty entry, else the
// p-curve as AddStrPCurveOnFace shows it (after " : ") and its own data (after " : ").
int AddStrPCurveList(KelUnicodeString& text, KelPCurve* pcurve, int rank, KelM2TuvObject* owner = nullptr,
                     const char* prefix = nullptr);
// One line per p-curve: prefix, the rank and the p-curve at the detail of choice (host
// AddStrPCurveChoice). For a choice above 4 with gaps asked for, a p-curve followed by another
// also gets " : dist" with both tags and " : %g" with the distance from its end point to the
// next one's start point.
int AddStrPCurveListWithGaps(KelUnicodeString& text, const KelListPtrKelPCurve& pcurves, int choice = 5,
                             bool withGaps = true, const char* prefix = nullptr);
// One numbered line per member curve of the edge curve, with its orientation in it.
int AddStrEdgeCurveCurves(KelUnicodeString& text, const KelEdgeCurve* edgeCurve, KelM2TuvObject* owner = nullptr,
                          const char* prefix = nullptr);
// Prints one AddStrPCurveList line per p-curve on the main trace, each after "prefix : " and
// "name : " when given. With the switch "KelM2TuvTraceNPC" (read at the first call of the
// process) at k > 0 and more than 2k p-curves, only the first k and the last k are printed,
// one line "KelM2TuvTraceNPC=<k> : hide <count - 2k> KelPCurve/npc=<count>" standing for the
// others. Then the suffix. Answers the number of p-curves.
int OutPCurvesLimited(const KelListPtrKelPCurve& pcurves, KelM2TuvObject* owner, const char* name,
                      const char* prefix = nullptr, const char* suffix = nullptr);

// The curve at the start (end 0) or end (end 1) parameter of its limits. A null curve or
// another end goes to the fatal routine.
void EvalCurveEndPoint(const KelCurve* curve, int end, KelMathPoint& point);
