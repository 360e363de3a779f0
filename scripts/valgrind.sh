#!/usr/bin/env bash
# Runs every CTest test of the project under valgrind's memcheck, in a build of its own
# (RelWithDebInfo, no sanitizers). Not part of CI, which runs the sanitizers instead.
#
#   scripts/valgrind.sh [BUILD_FOLDER] [-- CTEST_ARGUMENT...]   e.g. -- -R faults
#
# Each test executable runs as valgrind's client (the test command is prefixed through
# CMAKE_CROSSCOMPILING_EMULATOR); a memcheck error fails that test with exit code 99. Leaks
# are not checked. The real-window tests (label xvfb) run no executable of their own and are
# left out. Known noise of third-party libraries is listed in tests/valgrind.supp.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/args.sh"
handle_help "usage: scripts/valgrind.sh [BUILD_FOLDER] [-- CTEST_ARGUMENT...]" "$@"
build=$root/build-valgrind
ctest_args=()
folder_given=false
while [[ $# -gt 0 ]]; do
  case $1 in
    --)
      shift
      ctest_args=("$@")
      break
      ;;
    -*) refuse_argument "$1" ;;
    *)
      $folder_given && refuse_argument "$1"
      build=$1
      folder_given=true
      shift
      ;;
  esac
done

command -v valgrind >/dev/null || {
  echo "valgrind is missing: apt-get install valgrind" >&2
  exit 2
}

emulator="valgrind;--tool=memcheck;--error-exitcode=99;--leak-check=no;--num-callers=40"
emulator+=";--suppressions=$root/tests/valgrind.supp;--gen-suppressions=all"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNWICK_SANITIZE=OFF \
  -DTARNWICK_BENCH=OFF "-DCMAKE_CROSSCOMPILING_EMULATOR=$emulator" >/dev/null
cmake --build "$build" -j"$(nproc)"

# Valgrind runs code some 20 to 50 times slower: Qt Test's per-function watchdog and CTest's
# time-out are widened accordingly.
export QTEST_FUNCTION_TIMEOUT=3600000
# Qt's regular expressions compile to machine code at run time, which memcheck cannot follow.
export QT_ENABLE_REGEXP_JIT=0
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 7200 -LE xvfb -E xvfb "${ctest_args[@]}"
