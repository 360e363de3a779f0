#!/usr/bin/env bash
# Installs what is missing, checks the format and the layers, builds with warnings as
# errors, and runs every test; then builds and runs the whole suite again under
# AddressSanitizer and UndefinedBehaviorSanitizer; then runs each fuzz target for a short
# fixed time (TARNWICK_FUZZ_SECONDS, default 30).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/args.sh
no_arguments "usage: scripts/test.sh" "$@"
scripts/install-deps.sh
scripts/check-format.sh
scripts/check-layers.sh

jobs=$(nproc)
run_suite() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNWICK_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 300
}

run_suite build
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp \
  run_suite build-sanitize -DTARNWICK_SANITIZE=ON -DTARNWICK_BENCH=OFF

fuzz_seconds=${TARNWICK_FUZZ_SECONDS:-30}
CXX=clang++ cmake -S . -B build-fuzz -DTARNWICK_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j "$jobs"
passed=0 failed=0
for target in inifile maskmatch scanner; do
  corpus=$(mktemp -d)
  log=build-fuzz/fuzz_$target.log
  if build-fuzz/tests/fuzz/fuzz_$target -max_total_time="$fuzz_seconds" -max_len=70000 \
      -artifact_prefix=build-fuzz/ "$corpus" >"$log" 2>&1; then
    passed=$((passed + 1))
    echo "fuzz_$target: $(grep -o 'Done [0-9]* runs' "$log") in ${fuzz_seconds} s"
  else
    failed=$((failed + 1))
    tail -n 40 "$log"
  fi
  rm -rf "$corpus"
done
echo "fuzz: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
