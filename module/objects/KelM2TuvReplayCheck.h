#pragma once
#include <string>

#include "KelListPtrs.h"

class KelM2TuvMigrObject;
class KelM2TuvObjects;

// The steps that the replay checks of every class share: the check of each child (every one
// is checked, none stops the others), the verdict lines written at the replay trace level,
// and the geometry of a list of children.
class KelM2TuvReplayCheck {
 public:
  // 1 when every child is valid (an empty or missing list is); each child is checked.
  static int CheckAll(const KelM2TuvObjects* children);
  // The verdict line ("isValidBody : FALSE") and, for a refusal, the object's identity
  // followed by the words that say why.
  static void Verdict(const KelM2TuvMigrObject& object, const char* label, int valid, const std::string& words);
  // The combined verdict of one kind of children ("isValidShell : TRUE").
  static void KindVerdict(const char* label, int valid);
  // Appends the geometry of each child.
  static void AppendGeometry(const KelM2TuvObjects* children, KelListPtrKelGeometry& geometries);
  static int Count(const KelM2TuvObjects* children);
};
