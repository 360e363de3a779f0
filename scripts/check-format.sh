#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format makes of it.
set -euo pipefail
cd "$(dirname "$0")/.."
case ${1:-} in
  "") ;;
  -h | --help)
    echo "usage: scripts/check-format.sh"
    exit 0
    ;;
  *)
    echo "check-format.sh: unknown argument '$1' (try --help)" >&2
    exit 2
    ;;
esac
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
