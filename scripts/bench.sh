#!/usr/bin/env bash
# The transfer benchmark: builds the module and KelM2TuvBench in release mode (no sanitizers,
# no tests), then measures two models split into more and more patches (a box whose six faces
# are split into n x n planes, a cylinder band split into n x n patches), from about 24 to
# about 10,000 faces: the building of the model and the transfer, each the median of several
# runs in one process per size, and beside them Open CASCADE's shape healing of the same faces
# given straight to it. Prints one table per model.
#
# Exits non-zero, naming the model and the two figures, when the microseconds per face of the
# transfer at about 10,000 faces exceed 1.5 times those at about 100 faces (or those of the
# model's building and the transfer together), or when a transferred body is not valid on
# export (or a face is neither in it nor reported).
# KEL_BENCH_RUNS sets the runs per size (default 5, and 3 at the largest size, where the
# kernel's healing, which takes minutes there, runs once).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${KEL_BENCH_BUILD_DIR:-$top/build-bench}

bash "$top/scripts/setup.sh"
cmake -S "$top" -B "$build" -DKEL_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target KelM2Tuv KelM2TuvBench >/dev/null
bench="$build/bin/KelM2TuvBench"

# Reads key=value from a line of the bench program.
field() { sed -n "s/.* $2=\([^ ]*\).*/\1/p" <<<" $1"; }

status=0
run_model() {
  local model=$1 small=$2 large=$3
  shift 3
  local us_small="" us_large="" faces_small="" faces_large="" all_small="" all_large="" bus_large=""
  echo
  echo "model: $model"
  printf '%8s %6s %10s %12s %10s %10s %12s %8s %6s\n' faces n build_ms transfer_ms us/face kB/face occt_heal_ms ratio valid
  for n in "$@"; do
    local runs=${KEL_BENCH_RUNS:-}
    local ours theirs
    if [ -z "$runs" ]; then
      runs=5
      [ "$n" -ge "$large" ] && runs=3
    fi
    ours=$("$bench" --model "$model" --n "$n" --runs "$runs")
    # The kernel's healing of the large sizes takes minutes: measured once there.
    local heal_runs=$runs
    [ "$n" -ge "$large" ] && heal_runs=1
    theirs=$("$bench" --model "$model" --n "$n" --runs "$heal_runs" --occt)
    local faces us run heal valid unaccounted
    faces=$(field "$ours" faces)
    us=$(field "$ours" us_per_face)
    run=$(field "$ours" run_ms)
    heal=$(field "$theirs" run_ms)
    valid=$(field "$ours" valid)
    unaccounted=$(field "$ours" unaccounted)
    printf '%8s %6s %10s %12s %10s %10s %12s %8s %6s\n' "$faces" "$n" "$(field "$ours" build_ms)" "$run" "$us" \
      "$(field "$ours" kb_per_face)" "$heal" "$(awk -v a="$run" -v b="$heal" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')" \
      "$([ "$valid" = 1 ] && echo yes || echo no)"
    if [ "$valid" != 1 ]; then
      echo "bench: $model with $faces faces: the transferred body is not valid on export" >&2
      status=1
    fi
    if [ "$unaccounted" != 0 ]; then
      echo "bench: $model with $faces faces: $unaccounted faces neither in the result nor reported" >&2
      status=1
    fi
    local all
    all=$(awk -v b="$(field "$ours" build_ms)" -v t="$run" -v f="$faces" 'BEGIN { printf "%.2f", 1000 * (b + t) / f }')
    [ "$n" = "$small" ] && us_small=$us && all_small=$all && faces_small=$faces
    [ "$n" = "$large" ] && us_large=$us && all_large=$all && faces_large=$faces
  done
  if awk -v s="$us_small" -v l="$us_large" 'BEGIN { exit !(l > 1.5 * s) }'; then
    echo "bench: $model grows faster than linearly: $us_large us per face at $faces_large faces," \
      "more than 1.5 times $us_small us per face at $faces_small faces" >&2
    status=1
  fi
  # The model's building stores every object in the engine: the translator's calls and the
  # transfer together are bound the same way. (The building alone, a few microseconds per face,
  # steps up once the model outgrows the processor's caches, which is no growth of the work.)
  if awk -v s="$all_small" -v l="$all_large" 'BEGIN { exit !(l > 1.5 * s) }'; then
    echo "bench: building and transferring $model grow faster than linearly: $all_large us per face at" \
      "$faces_large faces, more than 1.5 times $all_small us per face at $faces_small faces" >&2
    status=1
  fi
}

# model, n of about 100 and about 10,000 faces, the sizes.
run_model box 4 41 2 4 8 16 41
run_model band 10 100 5 10 20 40 100
exit $status
