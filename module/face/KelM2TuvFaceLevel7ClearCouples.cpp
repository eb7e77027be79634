// Level 7, before the virtual faces are made: the couples cleaner over the face's grid.
#include "KelError.h"
#include "KelM2TuvCouplesCleaner.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvTraceLevel.h"

// One catch around the whole sequence: an error reaches the level driver as it was thrown,
// after the lists are emptied, so that no couple of a failed face stays collected.
void KelM2TuvFace::L7ClearInvalidCouples() {
  KelM2TuvCouplesCleaner cleaner(this);
  KelM2TuvObjects contours;  // not owned
  KelM2TuvObjects couples;   // not owned
  try {
    for (int direction = 1; direction <= 2; ++direction) {
      cleaner.SetIsoDirection(direction);
      cleaner.CollectCouples(contours, couples);
      cleaner.ClearInvalidCouples(contours, couples);
      contours.RemoveAll();
      couples.RemoveAll();
    }
  } catch (KelError* error) {
    if (IsErrTraceActive())
      ErrObjectLevel("::L7ClearInvalidCouples : catched error identifier = %d : KelThrow\n", error->GetId());
    contours.RemoveAll();
    couples.RemoveAll();
    throw error;
  }
}
