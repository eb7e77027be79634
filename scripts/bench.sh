#!/usr/bin/env bash
# The transfer benchmark: builds the module and KelM2TuvBench in release mode (no sanitizers,
# no tests), then measures two models split into more and more patches (a box whose six faces
# are split into n x n planes, a cylinder band split into n x n patches), from about 24 to
# about 10,000 faces: the building of the model and the transfer, each the median of several
# runs in one process per size, and beside them, in the same run, the anchor: Open CASCADE's
# sewing (BRepBuilderAPI_Sewing) of the same faces, then ShapeFix_Shape, then
# BRepCheck_Analyzer. Prints one table per model, the ratio being our transfer's processor
# time over the anchor's; then one face bounded by a polygon of 1,000 and of 10,000 edges.
#
# Each time is given as elapsed and as the processor time of the program: on a machine shared
# with other work the elapsed time also counts the waits for a processor, which stretch one run
# and not the next (by two or three times under a load of several jobs a core), so the bounds
# and the ratio are taken on the processor times.
#
# Exits non-zero, naming the model and the figures, when the processor microseconds per face
# of the transfer at about 10,000 faces exceed 1.3 times those at about 100 faces (or those of
# the model's building and the transfer together 1.5 times), both sizes measured in alternating
# rounds after the table (KEL_BENCH_ROUNDS, default 5), when the ratio to the anchor exceeds 1
# at 1,600 faces or more, or when a transferred body is not valid on export or does not hold
# every face given.
# KEL_BENCH_RUNS sets the runs per size (default 5, 15 up to about 100 faces, 3 at the largest
# size).
set -euo pipefail
if ! [[ "${KEL_BENCH_ROUNDS:-5}" =~ ^[1-9][0-9]?$ ]]; then
  echo "bench: KEL_BENCH_ROUNDS must be a number of rounds from 1 to 99" >&2
  exit 2
fi
top=$(cd "$(dirname "$0")/.." && pwd)
build=${KEL_BENCH_BUILD_DIR:-$top/build-bench}

bash "$top/scripts/setup.sh"
cmake -S "$top" -B "$build" -DKEL_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target KelM2Tuv KelM2TuvBench >/dev/null
bench="$build/bin/KelM2TuvBench"

# Reads key=value from a line of the bench program.
field() { sed -n "s/.* $2=\([^ ]*\).*/\1/p" <<<" $1"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
mean() { printf '%s\n' "$@" | awk '{ s += $1 } END { printf "%.2f", (NR ? s / NR : 0) }'; }
# The processor microseconds per face of the model's building and its transfer together.
per_face_all() {
  awk -v b="$(field "$1" build_cpu_ms)" -v t="$(field "$1" run_cpu_ms)" -v f="$(field "$1" faces)" \
    'BEGIN { printf "%.2f", 1000 * (b + t) / f }'
}

status=0
# Checks our side of a run: the body valid on export, every face given in it.
check_body() {
  local what=$1 ours=$2
  if [ "$(field "$ours" valid)" != 1 ]; then
    echo "bench: $what: the transferred body is not valid on export" >&2
    status=1
  fi
  if [ "$(field "$ours" in_result)" != "$(field "$ours" faces)" ]; then
    echo "bench: $what: $(field "$ours" in_result) of $(field "$ours" faces) faces in the body" \
      "($(field "$ours" unaccounted) neither in it nor reported)" >&2
    status=1
  fi
}

run_model() {
  local model=$1 small=$2 large=$3
  shift 3
  local us_small="" us_large="" faces_small="" faces_large="" all_small="" all_large=""
  echo
  echo "model: $model"
  printf '%8s %6s %10s %12s %10s %10s %12s %10s %12s %12s %8s %6s\n' faces n build_ms transfer_ms us/face cpu_ms cpu_us/face \
    kB/face sew_heal_ms sew_cpu_ms ratio valid
  for n in "$@"; do
    local runs=${KEL_BENCH_RUNS:-}
    local ours theirs
    if [ -z "$runs" ]; then
      runs=5
      [ "$n" -ge "$large" ] && runs=3
      # The sizes up to the bounds' small one last a tenth of a second or less a run, the time
      # in which another job on the machine disturbs them most: more runs steady the median.
      [ "$n" -le "$small" ] && runs=15
    fi
    ours=$("$bench" --model "$model" --n "$n" --runs "$runs")
    theirs=$("$bench" --model "$model" --n "$n" --runs "$runs" --occt)
    local faces us run cpu anchor r
    faces=$(field "$ours" faces)
    us=$(field "$ours" cpu_us_per_face)
    run=$(field "$ours" run_ms)
    cpu=$(field "$ours" run_cpu_ms)
    anchor=$(field "$theirs" run_cpu_ms)
    r=$(ratio "$cpu" "$anchor")
    printf '%8s %6s %10s %12s %10s %10s %12s %10s %12s %12s %8s %6s\n' "$faces" "$n" "$(field "$ours" build_ms)" "$run" \
      "$(field "$ours" us_per_face)" "$cpu" "$us" "$(field "$ours" kb_per_face)" "$(field "$theirs" run_ms)" "$anchor" "$r" \
      "$([ "$(field "$ours" valid)" = 1 ] && [ "$(field "$ours" in_result)" = "$faces" ] && echo yes || echo no)"
    check_body "$model with $faces faces" "$ours"
    if [ "$(field "$theirs" valid)" != 1 ]; then
      echo "bench: $model with $faces faces: the anchor's sewn shape is not valid (the ratio stands all the same)" >&2
    fi
    if [ "$faces" -ge 1600 ] && awk -v r="$r" 'BEGIN { exit !(r > 1) }'; then
      echo "bench: $model with $faces faces: our transfer takes $r times the sewing anchor's processor time, more than 1" >&2
      status=1
    fi
    [ "$n" = "$small" ] && faces_small=$faces
    [ "$n" = "$large" ] && faces_large=$faces
  done
  # The bounds of growth pair the two sizes in time: on a shared machine the same run takes up
  # to twice as long from one second to the next (neighbours on the processor's cores and
  # caches), so that sizes measured a minute apart compare two states of the machine. Rounds of
  # one run of the large size and of the small size's runs (their median) alternate, and the
  # means over the rounds of each size are compared: both over the same minute.
  local rounds=${KEL_BENCH_ROUNDS:-5} round
  local smalls=() larges=() allSmalls=() allLarges=()
  for ((round = 0; round < rounds; ++round)); do
    local one
    one=$("$bench" --model "$model" --n "$small" --runs 15)
    smalls+=("$(field "$one" cpu_us_per_face)")
    allSmalls+=("$(per_face_all "$one")")
    one=$("$bench" --model "$model" --n "$large" --runs 1)
    larges+=("$(field "$one" cpu_us_per_face)")
    allLarges+=("$(per_face_all "$one")")
  done
  us_small=$(mean "${smalls[@]}")
  us_large=$(mean "${larges[@]}")
  all_small=$(mean "${allSmalls[@]}")
  all_large=$(mean "${allLarges[@]}")
  echo "growth over $rounds paired rounds: $us_small processor us per face at $faces_small faces," \
    "$us_large at $faces_large ($(ratio "$us_large" "$us_small") times)"
  if awk -v s="$us_small" -v l="$us_large" 'BEGIN { exit !(l > 1.3 * s) }'; then
    echo "bench: $model grows faster than linearly: $us_large processor us per face at $faces_large faces," \
      "more than 1.3 times $us_small us per face at $faces_small faces" >&2
    status=1
  fi
  # The model's building stores every object in the engine: the translator's calls and the
  # transfer together are bound too. (The building alone, a few microseconds per face, steps
  # up once the model outgrows the processor's caches, which is no growth of the work.)
  if awk -v s="$all_small" -v l="$all_large" 'BEGIN { exit !(l > 1.5 * s) }'; then
    echo "bench: building and transferring $model grow faster than linearly: $all_large processor us per face at" \
      "$faces_large faces, more than 1.5 times $all_small us per face at $faces_small faces" >&2
    status=1
  fi
}

# One face of many edges: a row per size, no bound on its time. The anchor runs up to 1,000
# edges only: the kernel's check of one face is quadratic in its edges (each vertex is looked
# for among all the face's edges), minutes at 10,000.
run_polygon() {
  echo
  echo "model: polygon (one face)"
  printf '%8s %10s %12s %10s %12s %12s %8s %6s\n' edges build_ms transfer_ms cpu_ms sew_heal_ms sew_cpu_ms ratio valid
  for n in "$@"; do
    local ours theirs="" anchor="-" anchorCpu="-" r="-"
    ours=$("$bench" --model polygon --n "$n" --runs 1)
    if [ "$n" -le 1000 ]; then
      theirs=$("$bench" --model polygon --n "$n" --runs 1 --occt)
      anchor=$(field "$theirs" run_ms)
      anchorCpu=$(field "$theirs" run_cpu_ms)
      r=$(ratio "$(field "$ours" run_cpu_ms)" "$anchorCpu")
    fi
    printf '%8s %10s %12s %10s %12s %12s %8s %6s\n' "$n" "$(field "$ours" build_ms)" "$(field "$ours" run_ms)" \
      "$(field "$ours" run_cpu_ms)" "$anchor" "$anchorCpu" "$r" \
      "$([ "$(field "$ours" valid)" = 1 ] && [ "$(field "$ours" in_result)" = 1 ] && echo yes || echo no)"
    check_body "the polygon of $n edges" "$ours"
  done
}

# model, n of about 100 and about 10,000 faces, the sizes.
run_model box 4 41 2 4 8 16 41
run_model band 10 100 5 10 20 40 100
run_polygon 1000 10000
exit $status
