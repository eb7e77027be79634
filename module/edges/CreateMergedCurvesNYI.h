#pragma once
#include "KelListPtrs.h"
#include "KelRawCollVal.h"

class KelGevHashTableWithAssoc;
class KelM2TuvEdge;
class KelM2TuvEngine;
class KelM2TuvObject;

// The edge curves of the n host p-curve lists of an edge (one per face), with their
// orientations, appended to out and outOris. A single list gives one sim curve per p-curve
// not shorter than the engine's point tolerance, each with the list's orientation; when none
// is left and the switch "KelM2TuvEdgeNoVEdge" is set, shortListsFlag becomes 1 (0 otherwise).
// Two lists or more are merged (KelM2TuvMergerNYI), or handed to the LPC merger operator
// under the switch "LPCMERGER". oris is an array of n orientation lists, which the merge
// updates as it cuts the lists. A null engine goes to the null trap; failures are thrown.
void CreateMergedCurvesNYI(KelM2TuvEngine* engine, KelListPtrKelPCurve** lists, KelRawCollint* oris, int n,
                           KelListPtrKelEdgeCurve* out, KelRawCollint* outOris, unsigned char* shortListsFlag,
                           KelM2TuvEdge* med, KelM2TuvObject* callerObject, KelGevHashTableWithAssoc* pieceOrigins);
