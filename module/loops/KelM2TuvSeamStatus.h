#pragma once

class KelM2TuvEdge;
class KelM2TuvLoop;
class KelUnicodeString;

// Where a loop, or one MED of a loop, stands against the seam of its closed surface. 0 and 2
// are final; 1 (every MED starts on the seam) only lives between the two passes of a loop's
// evaluation.
using KelM2TuvSeamStatus = int;
enum : int {
  KelM2TuvSeamUndefined = -1,
  KelM2TuvSeamNotOnSeam = 0,
  KelM2TuvSeamHasOnSeam = 1,
  KelM2TuvSeamAllOnSeam = 2
};

// A MED's status in one pass of the evaluation.
using KelM2TuvSeamPredicate = KelM2TuvSeamStatus (*)(KelM2TuvEdge* med, KelM2TuvLoop* loop);

// 1 when the MED's first v-edge in the loop's direction lies on the seam, else 0.
KelM2TuvSeamStatus IsMEDStartOnSeam(KelM2TuvEdge* med, KelM2TuvLoop* loop);
// 2 when the MED has v-edges and all of them lie on the seam, else 0.
KelM2TuvSeamStatus AreAllVEDsOnSeam(KelM2TuvEdge* med, KelM2TuvLoop* loop);

// One pass over the MEDs: each MED's status not final yet is asked of the predicate, and the
// loop's status follows. True, with nothing walked, when the status was final already or the
// loop has no MED list (the status then 0); false after a walk.
bool KelM2TuvEvalSeamStatusLoop(KelM2TuvLoop* loop, KelM2TuvSeamPredicate predicate, KelM2TuvSeamStatus* medStatus,
                                KelM2TuvSeamStatus& status);

// The prefix and the status's name; nothing more for a value outside -1 to 2.
void AddStrSeamStatus(KelUnicodeString& text, KelM2TuvSeamStatus status, const char* prefix);
