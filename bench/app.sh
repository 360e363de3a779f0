#!/usr/bin/env bash
# Builds the benchmarks (Release), writes the trees that are missing or out of date to
# /tmp/tarnwick-apptree-N, and times the whole program's Refresh and Search on them against
# find, grep and ripgrep. The trees take about 130 MB per 20,000 files.
set -euo pipefail
cd "$(dirname "$0")/.."
usage="usage: bench/app.sh [--files N]... [--huge] [--reps N] [--strict]"
files=()
huge=false
options=()
while [[ $# -gt 0 ]]; do
  case $1 in
    -h | --help)
      echo "$usage"
      echo "  --files N  a tree of N files (default: 100000 and 20000; repeat for several)"
      echo "  --huge     also the tree of 1,000,000 files (about 10 GB)"
      echo "  --reps N   timed rounds per case (default 11)"
      echo "  --strict   exit code 2 when a target is missed"
      exit 0
      ;;
    --files | --reps)
      if [[ $# -lt 2 || ! $2 =~ ^[0-9]+$ ]]; then
        echo "app.sh: $1 needs a number (try --help)" >&2
        exit 2
      fi
      if [[ $1 == --files ]]; then files+=("$2"); else options+=(--reps "$2"); fi
      shift 2
      ;;
    --huge)
      huge=true
      shift
      ;;
    --strict)
      options+=(--strict)
      shift
      ;;
    *)
      echo "app.sh: unknown argument '$1' (try --help)" >&2
      exit 2
      ;;
  esac
done
[[ ${#files[@]} -gt 0 ]] || files=(100000 20000)
if $huge; then files+=(1000000); fi
scripts/install-deps.sh ripgrep
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTARNWICK_BENCH=ON >/dev/null
cmake --build build-bench -j 6 --target tarnwick_corpus tarnwick_appbench
# The largest tree first: the peak memory is taken on it.
mapfile -t files < <(printf '%s\n' "${files[@]}" | sort -rnu)
trees=()
for n in "${files[@]}"; do
  build-bench/bench/tarnwick_corpus --tree "$n" "/tmp/tarnwick-apptree-$n"
  trees+=("/tmp/tarnwick-apptree-$n")
done
exec build-bench/bench/tarnwick_appbench "${options[@]}" "${trees[@]}"
