#pragma once
#include "KelListPtrs.h"

class KelM2TuvEngine;
class KelM2TuvShell;

// The split of a host shell into one new host shell per connected group of its faces, as the
// host groups them, into the engine's target body.
class KelM2TuvConnexityTopoTool {
 public:
  // shells holds the one host shell S to split. With split clear, the new shells go into the
  // target and working bodies at once and the list keeps S; with split set, they replace S in
  // the list (S is removed from the factory) and the caller places them. With the engine's
  // face-sharing control on, a face already in the target body is left out. A closed new shell
  // that contains or lies in another gets the location of its depth: 1 when an even number of
  // new shells contain it, -1 when an odd number do.
  //
  // Should a host call fail on the way, the faces of S that would then reach no body are
  // reported as unsuccessful with its error.
  static void AddShellConnexDomainsInTarget(KelM2TuvEngine* engine, KelM2TuvShell* mshell, KelListPtrKelShell& shells,
                                            bool split);
};
