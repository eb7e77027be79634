#!/usr/bin/env bash
# Set-up, configure and build the module and the transfer program (no sanitizers, no tests),
# then run the program with the arguments given: a transfer of a catalogue model (the unit cube
# by default, "--model NAME" another, "--list" prints the names) or of a STEP or BREP file
# ("--file PATH"), and its report. "--step FILE" also writes the transferred body as a STEP
# file. Set-up and build messages go to the error output: the standard output is the program's.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${KEL_BUILD_DIR:-$top/build}

bash "$top/scripts/setup.sh" >&2
if [ ! -x "$build/bin/KelM2TuvTransfer" ]; then
  echo "transfer: building the module and the transfer program in $build (a first build takes a few minutes)" >&2
fi
cmake -S "$top" -B "$build" -DKEL_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target KelM2Tuv KelM2TuvTransfer >&2
exec "$build/bin/KelM2TuvTransfer" "$@"
