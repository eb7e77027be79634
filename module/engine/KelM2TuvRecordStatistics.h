#pragma once

class KelM2TuvMigrObject;

// The counts of a tree read back from its records, by the type of its top object: the faces
// and edge uses of a body, lump, volume or shell are added to the counters; a face adds its
// edge uses and sets the face counter to 1; a loop or wire adds its edges or curves. Any other
// object, or none, leaves the counters as they are. It stands on the engine's floor, which
// knows every type that holds faces or edges; the replay counts through it too.
void KelM2TuvAddRecordStatistics(KelM2TuvMigrObject* object, int& faces, int& edges);
