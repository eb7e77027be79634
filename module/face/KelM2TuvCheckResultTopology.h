#pragma once

class KelBody;
class KelGeoFactory;
class KelTopData;

// The debug check of a migrated body with the host's face checker, under "MMM_CHECK_GEOMETRY":
// each faulty diagnosis of each invalid face goes to the main trace, and the faulty faces with
// their texts to the debug files "CheckTopoError_" and "CheckTopoWarning_". A gap is an error
// beyond the confusion distance and a warning whatever its size. Nothing of the migration
// changes. Answers 9999 when switched off, 2 when no checker is made, 0 when the check threw,
// else 1.
int CheckResultTopology(KelGeoFactory* factory, KelBody* body, KelTopData* topData, double confusion);
