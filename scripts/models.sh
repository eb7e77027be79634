#!/usr/bin/env bash
# The models table: every model written by another CAD system (the files of tests/data/models,
# or the STEP and BREP files given) transferred through the project's translator, each in its
# own process under a time limit, then one row a model and a total row:
#   faces given, in a body, reported unsuccessful, warned only, not accounted for, and those
#   the translator could not describe (counted by it, with its reasons);
#   the body made and whether it is valid on export (Open CASCADE's BRepCheck);
#   the volume of the input's solids (or the area of its faces, without solid) and the same
#   measure of the result, with their relative difference;
#   the transfer's time, the time of Open CASCADE's ShapeFix_Shape and BRepCheck_Analyzer on
#   the same shape as read, and the ratio of the two;
#   how the run ended: ok, crash (its signal) or timeout.
# Builds what it runs in release mode (build-models, or KEL_MODELS_BUILD_DIR). Set-up and build
# messages go to the error output, the table to the standard output.
#
# Exits non-zero when a face is not accounted for, when a body the module returns is not
# valid on export, when its volume or area differs from the input's by more than 1e-4
# relative, or when a run crashes or times out.
# A model whose transfer or whose ShapeFix took under half a second is run again, each time in
# a process of its own, up to KEL_MODELS_RUNS runs in all (default 5), and each of the two times
# is the least of its runs: a time of a few hundredths of a second stretches by two or three
# times when another job takes the processor (ShapeFix of one model ran 0.045 to 0.17 s across
# single runs), the least is the one least disturbed. Both sides are timed the same way, in the
# same runs; the other columns are the first run's (a later run that differs in them is
# reported on the error output and ends the model "unsteady").
# KEL_MODELS_TIME_LIMIT: seconds a model may take (default 600); KEL_MODELS_JOBS: models run
# at once (default 4; 1 for the steadiest times); KEL_MODELS_SEAM_COUPLES=1 gives the seams
# as couples of two edges.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${KEL_MODELS_BUILD_DIR:-$top/build-models}
limit=${KEL_MODELS_TIME_LIMIT:-600}
jobs=${KEL_MODELS_JOBS:-4}
runs=${KEL_MODELS_RUNS:-5}

bash "$top/scripts/setup.sh" >&2
if [ ! -x "$build/bin/KelM2TuvMeasure" ]; then
  echo "models: building the module and the measure program in release mode in $build (a first build takes a few minutes)" >&2
fi
cmake -S "$top" -B "$build" -DKEL_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target KelM2Tuv KelM2TuvMeasure >&2
# Each model runs in a directory of its own: the program and the files are named from anywhere.
measure="$(cd "$build" && pwd)/bin/KelM2TuvMeasure"

files=()
for f in "$@"; do files+=("$(cd "$(dirname "$f")" && pwd)/$(basename "$f")"); done
if [ ${#files[@]} -eq 0 ]; then
  while IFS= read -r f; do files+=("$f"); done < <(find "$top/tests/data/models" -maxdepth 1 -type f \
    \( -iname '*.stp' -o -iname '*.step' -o -iname '*.brep' \) | LC_ALL=C sort)
fi
[ ${#files[@]} -gt 0 ] || { echo "models: no model to run" >&2; exit 2; }

rows=$(mktemp -d)
trap 'rm -rf "$rows"' EXIT
extra=()
[ "${KEL_MODELS_SEAM_COUPLES:-0}" = 1 ] && extra=(--seam-couples)

# The value of one key of a line of key=value pairs.
value_of() { tr ' ' '\n' <<<"$2" | sed -n "s/^$1=//p"; }
# The line without its times.
untimed() { tr ' ' '\n' <<<"$1" | grep -v -e '^transfer_ms=' -e '^heal_ms=' | tr '\n' ' '; }

# One model: its line of key=value pairs, or how its run ended. A model either of whose times
# is under half a second runs again (see the head), keeping the least of each time.
run_one() {
  local index=$1 file=$2 out status again run transfer heal t h
  set +e
  out=$(cd "$rows" && timeout -s KILL "$limit" "$measure" --file "$file" "${extra[@]}" 2>"$rows/$index.err")
  status=$?
  set -e
  if [ $status -eq 0 ]; then
    transfer=$(value_of transfer_ms "$out")
    heal=$(value_of heal_ms "$out")
    run=1
    while [ "$run" -lt "$runs" ] && awk -v t="$transfer" -v h="$heal" 'BEGIN { exit !(t < 500 || h < 500) }'; do
      run=$((run + 1))
      set +e
      again=$(cd "$rows" && timeout -s KILL "$limit" "$measure" --file "$file" "${extra[@]}" 2>>"$rows/$index.err")
      status=$?
      set -e
      [ $status -eq 0 ] || break
      if [ "$(untimed "$again")" != "$(untimed "$out")" ]; then
        echo "models: $(basename "$file"): run $run differs from the first: $again" >&2
        status=3
        break
      fi
      t=$(value_of transfer_ms "$again")
      h=$(value_of heal_ms "$again")
      transfer=$(awk -v a="$transfer" -v b="$t" 'BEGIN { printf "%.1f", (b < a ? b : a) }')
      heal=$(awk -v a="$heal" -v b="$h" 'BEGIN { printf "%.1f", (b < a ? b : a) }')
    done
    out=$(sed -e "s/transfer_ms=[^ ]*/transfer_ms=$transfer/" -e "s/heal_ms=[^ ]*/heal_ms=$heal/" <<<"$out")
  fi
  if [ $status -eq 3 ]; then
    echo "end=unsteady" >"$rows/$index.row"
  elif [ $status -eq 0 ]; then
    echo "end=ok $out" >"$rows/$index.row"
  elif [ $status -eq 137 ]; then
    echo "end=timeout" >"$rows/$index.row"
  elif [ $status -gt 128 ]; then
    echo "end=crash($(kill -l $((status - 128)) 2>/dev/null || echo $status))" >"$rows/$index.row"
  else
    echo "end=failed($status)" >"$rows/$index.row"
  fi
}

echo "models: ${#files[@]} models, $jobs at a time, at most $limit s each, up to $runs runs of those under half a second" >&2
running=0
for i in "${!files[@]}"; do
  run_one "$i" "${files[$i]}" &
  running=$((running + 1))
  if [ $running -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

for i in "${!files[@]}"; do
  printf '%s\t%s\n' "$(basename "${files[$i]}")" "$(cat "$rows/$i.row")"
done | awk -F'\t' '
function field(name,   m) { return (name in f) ? f[name] : "" }
BEGIN {
  printf "| model | faces | in body | unsuccessful | warned only | unaccounted | not described | body | valid | measure | input | result | rel. diff | transfer s | ShapeFix s | ratio | end |\n"
  printf "|---|---:|---:|---:|---:|---:|---:|---:|---:|---|---:|---:|---:|---:|---:|---:|---|\n"
  status = 0
}
{
  delete f
  n = split($2, kv, " ")
  for (k = 1; k <= n; ++k) { p = index(kv[k], "="); f[substr(kv[k], 1, p - 1)] = substr(kv[k], p + 1) }
  name = $1; end = field("end")
  if (end != "ok") {
    printf "| %s | | | | | | | | | | | | | | | | %s |\n", name, end
    ++bad_end; status = 1
    next
  }
  faces = field("faces"); inb = field("in_body"); uns = field("unsuccessful"); warned = field("warned")
  una = field("unaccounted"); left = field("left_out"); body = field("bodies"); valid = field("valid")
  input = field("input"); result = field("result")
  diff = ""
  if (body == 1 && field("measured") == 1) {
    scale = input < 0 ? -input : input
    d = result - input; if (d < 0) d = -d
    diff = scale > 0 ? d / scale : d
    if (diff > 1e-4) { status = 1; ++bad_measure }
    diff = sprintf("%.2e", diff)
  }
  if (una > 0) status = 1
  if (body == 1 && valid != 1) { status = 1; ++bad_valid }
  t = field("transfer_ms") / 1000; h = field("heal_ms") / 1000
  ratio = h > 0 ? t / h : 0
  ratios[++nratio] = ratio
  if (ratio > worst) { worst = ratio; worst_name = name }
  printf "| %s | %d | %d | %d | %d | %d | %d | %s | %s | %s | %.6g | %.6g | %s | %.2f | %.3f | %.1f | %s |\n", \
    name, faces, inb, uns, warned, una, left, body == 1 ? "yes" : "no", body == 1 ? (valid == 1 ? "yes" : "no") : "", \
    field("kind"), input, result, diff, t, h, ratio, end
  T_faces += faces; T_in += inb; T_uns += uns; T_warned += warned; T_una += una; T_left += left
  T_bodies += body; T_valid += (body == 1 && valid == 1); T_t += t; T_h += h
}
END {
  # the median ratio, by insertion sort of the few rows
  for (i = 2; i <= nratio; ++i) { v = ratios[i]; j = i - 1; while (j > 0 && ratios[j] > v) { ratios[j + 1] = ratios[j]; --j } ratios[j + 1] = v }
  median = nratio == 0 ? 0 : (nratio % 2 ? ratios[(nratio + 1) / 2] : (ratios[nratio / 2] + ratios[nratio / 2 + 1]) / 2)
  printf "| total (%d models) | %d | %d | %d | %d | %d | %d | %d | %d valid | | | | | %.2f | %.3f | median %.1f | %d not ok |\n", \
    NR, T_faces, T_in, T_uns, T_warned, T_una, T_left, T_bodies, T_valid, T_t, T_h, median, bad_end
  printf "\nfaces in a body: %d of %d (%.1f %%); bodies valid: %d of %d; median ratio of the transfer to ShapeFix: %.1f; slowest: %s (%.1f)\n", \
    T_in, T_faces, T_faces ? 100 * T_in / T_faces : 0, T_valid, T_bodies, median, worst_name, worst
  if (T_una > 0) printf "models: %d faces not accounted for\n", T_una > "/dev/stderr"
  if (bad_valid > 0) printf "models: %d bodies not valid on export\n", bad_valid > "/dev/stderr"
  if (bad_measure > 0) printf "models: %d bodies whose volume or area differs from the input by more than 1e-4\n", bad_measure > "/dev/stderr"
  if (bad_end > 0) printf "models: %d runs crashed, failed or timed out\n", bad_end > "/dev/stderr"
  exit status
}'
