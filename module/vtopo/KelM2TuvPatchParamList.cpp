/*
 * Keeps a list of parameter copies that it allocates and deletes itself, and separately measures
 * how far the points of a macro point spread. Appending always goes through AppendCopy, so entries
 * added that way never alias the caller's object. The macro point check only writes a trace line
 * and changes neither object nor point.
 */
#include "KelM2TuvPatchParamList.h"

#include <algorithm>

#include "KelM2TuvObject.h"
#include "KelM2TuvPatchParam.h"
#include "KelM2TuvTraceLevel.h"
#include "KelMacroPoint.h"
#include "KelMathDebug.h"
#include "KelMathPoint.h"
#include "KelPointOnEdgeCurve.h"
#include "KelXlatorTextBuilders.h"

KelM2TuvPatchParamList::~KelM2TuvPatchParamList() { RemoveAllAndDelete(); }

void KelM2TuvPatchParamList::AppendCopies(const KelM2TuvPatchParamList& other) {
  // The size is read once: appending the list to itself copies each entry once.
  const int n = other.Size();
  for (int i = 1; i <= n; ++i) AppendCopy(*other.Get(i));
}

void KelM2TuvPatchParamList::AppendCopy(const KelM2TuvPatchParam& param) { Append(new KelM2TuvPatchParam(param)); }

void KelM2TuvPatchParamList::RemoveAllAndDelete(int) {
  // The pointers dangle until RemoveAll empties the list; after that a second call, such as the
  // destructor's, finds nothing to delete.
  for (int i = Size(); i >= 1; --i) delete Get(i);
  RemoveAll();
}

void KelM2TuvCheckMacroPoint(KelM2TuvObject* object, KelPoint* point, int force) {
  if (!object || !point || GetTraceLevel() < 2) return;
  const auto* macro = dynamic_cast<const KelMacroPoint*>(point);
  const int n = macro ? macro->GetNumberOfPoints() : 0;
  // Covers a point that is no macro point as well as an empty one, and keeps the division by n
  // below valid.
  if (n == 0) return;
  KelMathPoint barycentre(0, 0, 0);
  for (int i = 1; i <= n; ++i) {
    const KelMathPoint p = macro->GetPoint(i)->GetCoord();
    barycentre.x += p.x;
    barycentre.y += p.y;
    barycentre.z += p.z;
  }
  barycentre = KelMathPoint(barycentre.x / n, barycentre.y / n, barycentre.z / n);
  double radius = 0.0;
  // The radius is the largest distance to the mean: points at x = 0 and x = 2 give barycentre 1
  // and radius 1, not 2.
  for (int i = 1; i <= n; ++i) radius = std::max(radius, barycentre.DistanceTo(macro->GetPoint(i)->GetCoord()));
  const double tolerance = object->GetContext().confusion;
  const bool exceeds = radius > tolerance;
  if (!force && !exceeds) return;
  KelUnicodeString line;
  object->TraceThis(line, nullptr, nullptr);
  KelUnicodeString tag;
  AddStrTypTag(point, tag);
  line.AppendPrintf(" : %s radius %g", tag.ConvertToChar(), radius);
  AddStrPoint(barycentre, line, " : Barycentre ");
  if (exceeds) line.AppendPrintf(" : error : MacroPoint_radius_exceeds_TolCVIN %g", tolerance);
  line.Append("\n");
  KelM2TuvObject::ErrStr(line);
}
