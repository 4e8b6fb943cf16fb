#!/usr/bin/env bash
# fuzz.sh [--runs N] [--time SECONDS] [--jobs J] [--seed S] [--build-dir DIR] [target...]
# Runs the libFuzzer targets of the window-free libraries (every one, or those
# named) for N executions each or for SECONDS each, whichever ends first when
# both are given (default 100000 executions), J at a time (default: one per
# processor). Each starts from its seed corpus in the
# sources; what it finds on the way stays in a work folder that is removed
# afterwards, so the sources never change. A crash, a sanitizer report, a leak
# or a hang ends that run: its input is kept in <build>/fuzz-findings/<target>/
# and the target goes on with a new seed until its budget is spent (at most 5
# crashes). A hang counts after 300 s, so that a busy machine is not taken for
# one. Prints per target the executions done and the crashes found; the exit
# code is 0 only when no target crashed.
# Without --build-dir the targets are built first (tools/build.sh fuzz).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs="" time="" jobs=$(nproc) seed="" build=""
while [ $# -gt 0 ]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --time) time=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --build-dir) build=$2; shift 2 ;;
    -h|--help) sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
[ -n "$runs$time" ] || runs=100000
if [ -z "$build" ]; then
  "$root/tools/build.sh" fuzz
  build=$root/build/fuzz
fi
list=$build/fuzz-targets.txt
[ -f "$list" ] || { echo "fuzz.sh: no fuzz targets in $build (build it with tools/build.sh fuzz)" >&2; exit 2; }

declare -A program seeds
names=()
while read -r name exe corpus; do
  [ -n "$name" ] || continue
  program[$name]=$exe seeds[$name]=$corpus
  names+=("$name")
done <"$list"
if [ $# -gt 0 ]; then
  for name in "$@"; do
    [ -n "${program[$name]:-}" ] || { echo "fuzz.sh: no fuzz target $name (there are: ${names[*]})" >&2; exit 2; }
  done
  names=("$@")
fi

results=$(mktemp -d "$build/fuzz-results.XXXXXX")
trap 'rm -rf "$results"' EXIT

# One target for its whole budget; writes "<executions> <crashes> <seconds>" to the results.
fuzz_target() {
  local name=$1 done_runs=0 crashes=0 round=0 started=$SECONDS
  local findings=$build/fuzz-findings/$name work log
  mkdir -p "$findings"
  work=$(mktemp -d "$build/fuzz-work.$name.XXXXXX")
  log=$results/$name.log
  while :; do
    local budget=() left
    if [ -n "$time" ]; then
      left=$((time - (SECONDS - started)))
      [ "$left" -gt 0 ] || break
      budget+=(-max_total_time="$left")
    fi
    if [ -n "$runs" ]; then
      left=$((runs - done_runs))
      [ "$left" -gt 0 ] || break
      budget+=(-runs="$left")
    fi
    local run_seed=$((${seed:-$RANDOM$RANDOM} + round))
    local status=0
    "${program[$name]}" "${budget[@]}" -seed="$run_seed" -timeout=300 -rss_limit_mb=2560 -print_final_stats=1 \
      -artifact_prefix="$findings/" "$work" "${seeds[$name]}" >"$log" 2>&1 || status=$?
    local executed
    executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
    done_runs=$((done_runs + ${executed:-0}))
    round=$((round + 1))
    if [ "$status" -ne 0 ]; then
      crashes=$((crashes + 1))
      cp "$log" "$findings/crash-$round.log"
      echo "[fuzz] $name: crash (see $findings/crash-$round.log)" >&2
      grep -m3 -E 'ERROR: |runtime error|SUMMARY' "$log" >&2 || true
      [ "$crashes" -lt 5 ] || break
      # A crash before any execution (a broken seed) would repeat for ever.
      [ "${executed:-0}" -gt 0 ] || break
    fi
  done
  rm -rf "$work"
  echo "$done_runs $crashes $((SECONDS - started))" >"$results/$name"
}

running=0
for name in "${names[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  fuzz_target "$name" &
  running=$((running + 1))
done
wait

failed=0
printf '%-28s %14s %8s %8s\n' target executions crashes seconds
for name in "${names[@]}"; do
  read -r executions crashes seconds <"$results/$name" || { executions=0 crashes=1 seconds=0; }
  printf '%-28s %14s %8s %8s\n' "$name" "$executions" "$crashes" "$seconds"
  [ "$crashes" -eq 0 ] || failed=1
done
exit $failed
