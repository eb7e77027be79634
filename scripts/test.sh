#!/usr/bin/env bash
# Set-up, configure, build on all cores and run every test under AddressSanitizer (with its
# leak check) and UndefinedBehaviorSanitizer. Exits non-zero on any failure.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${KEL_TEST_BUILD_DIR:-$top/build-test}

bash "$top/scripts/setup.sh"
cmake -S "$top" -B "$build" -DKEL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" -j "$(nproc)"
cd "$build"
ctest --output-on-failure -j "$(nproc)"
