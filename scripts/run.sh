#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it. Arguments go to the program,
# which knows one switch: /minimized (start hidden in the notification area).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/args.sh
handle_help "usage: scripts/run.sh [/minimized]" "$@"
for arg in "$@"; do
  [[ $arg != -* ]] || refuse_argument "$arg"
done
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
exec build/app/tarnwick "$@"
