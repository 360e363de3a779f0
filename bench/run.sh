#!/usr/bin/env bash
# Builds the benchmark (Release), writes the corpus when it is missing or out of date, and
# runs the benchmark on it. Options after the corpus folder go to the benchmark, e.g.
#   bench/run.sh /tmp/tarnwick-corpus --reps 15
# The corpus takes about 1.3 GB and stays outside the repository.
set -euo pipefail
cd "$(dirname "$0")/.."
corpus=${1:-/tmp/tarnwick-corpus}
shift $(($# > 0 ? 1 : 0))
scripts/install-deps.sh ripgrep ugrep
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTARNWICK_BENCH=ON >/dev/null
cmake --build build-bench -j "$(nproc)" --target tarnwick_corpus tarnwick_bench
build-bench/bench/tarnwick_corpus "$corpus"
exec build-bench/bench/tarnwick_bench --corpus "$corpus" "$@"
