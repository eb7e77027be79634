#!/usr/bin/env bash
# Set-up, configure and build the module and the transfer program (no sanitizers, no tests),
# then run the program with the arguments given: a transfer of a catalogue model (the unit cube
# by default, "--model NAME" another, "--list" prints the names) and its report. "--step FILE"
# also writes the transferred body as a STEP file.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${KEL_BUILD_DIR:-$top/build}

bash "$top/scripts/setup.sh"
cmake -S "$top" -B "$build" -DKEL_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target KelM2Tuv KelM2TuvTransfer >/dev/null
"$build/bin/KelM2TuvTransfer" "$@"
