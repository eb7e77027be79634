#pragma once
// The host's at-exit list: functions run once at the exit of the process, the last
// registered first. A host error thrown by one of them is released and the others still run.
using KelAtExitFunction = int (*)();
void KelCGAMEM_AtExit(KelAtExitFunction function);
// Runs the list now and empties it (the process exit then finds nothing to run).
void KelRunAtExitList();
