#!/usr/bin/env bash
# Builds the benchmark (Release), writes the corpus when it is missing or out of date, and
# runs the benchmark on it, e.g.
#   bench/run.sh /tmp/tarnwick-corpus --reps 15
# The corpus takes about 1.3 GB and stays outside the repository.
set -euo pipefail
cd "$(dirname "$0")/.."
usage="usage: bench/run.sh [CORPUS_FOLDER] [--reps N] [--strict]"
corpus=
options=()
while [[ $# -gt 0 ]]; do
  case $1 in
    -h | --help)
      echo "$usage"
      echo "  CORPUS_FOLDER  where the corpus is, or is written (default /tmp/tarnwick-corpus)"
      echo "  --reps N       timed rounds per case (default 11)"
      echo "  --strict       exit code 2 when a target is missed"
      exit 0
      ;;
    --reps)
      if [[ $# -lt 2 || ! $2 =~ ^[0-9]+$ ]]; then
        echo "run.sh: --reps needs a number (try --help)" >&2
        exit 2
      fi
      options+=(--reps "$2")
      shift 2
      ;;
    --strict)
      options+=(--strict)
      shift
      ;;
    -*)
      echo "run.sh: unknown option '$1' (try --help)" >&2
      exit 2
      ;;
    *)
      if [[ -n $corpus ]]; then
        echo "run.sh: one corpus folder only, not also '$1' (try --help)" >&2
        exit 2
      fi
      corpus=$1
      shift
      ;;
  esac
done
corpus=${corpus:-/tmp/tarnwick-corpus}
scripts/install-deps.sh ripgrep ugrep
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTARNWICK_BENCH=ON >/dev/null
cmake --build build-bench -j 6 --target tarnwick_corpus tarnwick_bench
build-bench/bench/tarnwick_corpus "$corpus"
exec build-bench/bench/tarnwick_bench --corpus "$corpus" "${options[@]}"
