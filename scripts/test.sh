#!/usr/bin/env bash
# Set-up, then the whole suite in two builds, each configured and built on all cores:
#   - Debug under AddressSanitizer (with its leak check) and UndefinedBehaviorSanitizer, in
#     KEL_TEST_BUILD_DIR (build-test by default);
#   - RelWithDebInfo without sanitizer, where the optimiser runs and freed storage is reused at
#     once, in KEL_TEST_REL_BUILD_DIR (by default the sanitizer build's folder followed by
#     "-rel", or build-rel beside build-test).
# The release suite runs even when the first fails; exits non-zero when either fails.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
sanitized=${KEL_TEST_BUILD_DIR:-$top/build-test}
if [ -n "${KEL_TEST_REL_BUILD_DIR:-}" ]; then
  release=$KEL_TEST_REL_BUILD_DIR
elif [ -n "${KEL_TEST_BUILD_DIR:-}" ]; then
  release=${KEL_TEST_BUILD_DIR%/}-rel
else
  release=$top/build-rel
fi

bash "$top/scripts/setup.sh"

# Configures, builds and runs the suite in the folder; answers its status.
run_suite() {
  local name=$1 dir=$2
  shift 2
  echo "== $name suite in $dir" >&2
  cmake -S "$top" -B "$dir" "$@" >/dev/null || return 1
  cmake --build "$dir" -j "$(nproc)" || return 1
  (cd "$dir" && ctest --output-on-failure -j "$(nproc)")
}

status=0
run_suite sanitizer "$sanitized" -DKEL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug || status=1
run_suite release "$release" -DKEL_SANITIZE=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo || status=1
if [ "$status" -ne 0 ]; then
  echo "test.sh: a suite failed (see above)" >&2
fi
exit "$status"
