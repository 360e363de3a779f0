#!/usr/bin/env bash
# Fails, naming each offending line, when a source file includes a header of a layer above
# its own: app uses core and platform; core uses platform/runtime; platform/ui uses
# platform/runtime; platform/runtime uses nothing of the project. core and platform/runtime
# use no Qt.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/args.sh
no_arguments "usage: scripts/check-layers.sh" "$@"

allowed() {
  case $1 in
    platform/runtime) echo 'platform/runtime/' ;;
    platform/ui) echo 'platform/runtime/|platform/ui/' ;;
    core) echo 'platform/runtime/|core/' ;;
    app) echo 'platform/runtime/|platform/ui/|core/|app/|ui_' ;;
  esac
}

status=0
for layer in platform/runtime platform/ui core app; do
  pattern=$(allowed "$layer")
  while IFS=: read -r file line text; do
    header=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1/' <<<"$text")
    if ! grep -qE "^($pattern)" <<<"$header"; then
      echo "$file:$line: $layer may not include \"$header\""
      status=1
    fi
  done < <(git grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' -- "$layer" ':(exclude)*/forms/*' || true)
  if [[ $layer == core || $layer == platform/runtime ]]; then
    while IFS= read -r hit; do
      echo "$hit: $layer uses no Qt"
      status=1
    done < <(git grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q' -- "$layer" || true)
  fi
done
exit $status
