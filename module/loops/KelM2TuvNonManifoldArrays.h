#pragma once
#include "KelRawCollVal.h"

class KelMathPoint;
class KelM2TuvLoop;
class KelM2TuvVEdge;

// The junction tables of a loop suspected of passing twice through one point. The loop's
// v-edges, in loop order with their sides, meet two by two at junctions (the end of one, the
// start of the next): the vertex table holds every such end, the junction table every
// junction, with the junctions found on the same point as it. Plain records on the heap; the
// entries point at v-edges and at their points, so the tables never outlive them.

// One end of a v-edge.
struct FNM_VIFT_Entry {
  KelMathPoint* _mpt = nullptr;  // the v-edge's own point, not copied
  int _ext = 10;                 // 0 the v-edge's start point, 1 its end point
  KelM2TuvVEdge* _ved = nullptr;
  int _ixl = 0;  // 1-based position of the v-edge in the loop's v-edge list
  int _sid = 0;  // side of the v-edge in the loop
  int _ixt = -1;
};

struct FNM_VIFT {
  FNM_VIFT_Entry* _entries = nullptr;
  int _capacity = 0;
  int _count = 0;
  KelM2TuvLoop* _owner = nullptr;  // not owned
};

// One junction: the end of the v-edge before it (A) and the start of the one after it (B).
struct FNM_VABT_Entry {
  FNM_VIFT_Entry _A;
  FNM_VIFT_Entry _B;
  int _ixt = -1;
  double _dist;
  // 0-based indexes of the junctions found on the same point, in the order found, repeated
  // when found again.
  KelRawCollint _links;
  FNM_VABT_Entry();
};

struct FNM_VABT {
  FNM_VABT_Entry* _entries = nullptr;
  int _capacity = 0;
  int _count = 0;
  KelM2TuvLoop* _owner = nullptr;  // not owned
  double _tolerance = 0.0;         // the engine's point tolerance
};

// Null for a null loop, a capacity below 1 or no memory left.
FNM_VIFT* FNM_VIFT_New(KelM2TuvLoop* owner, int capacity);
// Null when the table is missing or full.
FNM_VIFT_Entry* FNM_VIFT_Add(FNM_VIFT* table, KelMathPoint* point, int extremity, KelM2TuvVEdge* vedge,
                             int position, int side);
void FNM_VIFT_Delete(FNM_VIFT*& table);
void FNM_VIFT_Dump(const FNM_VIFT* table, const char* name);

FNM_VABT* FNM_VABT_New(KelM2TuvLoop* owner, int capacity);
// Null when the table has no array or owner, an end has no point, or the table is full.
FNM_VABT_Entry* FNM_VABT_Add(FNM_VABT* table, const FNM_VIFT_Entry* a, const FNM_VIFT_Entry* b);
void FNM_VABT_Delete(FNM_VABT*& table);
void FNM_VABT_Dump(const FNM_VABT* table, const char* name);

// The junction a search compares junction i with, among n.
using FNM_pFct = int (*)(int n, int i);
int FNM_pFct_jump3(int n, int i);
int FNM_pFct_jump4(int n, int i);

// Junctions within the table's tolerance of the one the jump names are linked both ways and
// listed; answers how many were listed (a pair found from both sides twice), 0 on bad input.
int FNM_iter(FNM_VABT* table, FNM_pFct jump, const char* jumpName, KelRawCollint& found, int trace);
// The same for the declared couples of duplicated MEDs: positions holds, two by two, the
// positions of their v-edges in the loop's v-edge list.
int FNM_iter_dupcouples(FNM_VABT* table, KelRawCollint& found, int trace, int m, const int* positions);
// 1 when the confused junctions are worth a split: a face of one patch, or junctions that tie
// different patches together.
int FNM_IsSplitNeeded(const FNM_VABT* table, KelM2TuvLoop* loop);
// Whether the loop's face lies on a single host cylinder.
bool FNM_IsLoopOnCylinder(const KelM2TuvLoop* loop);
