#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when one is missing.
# Further package names (the benchmark's peers, say) may follow.
set -euo pipefail
source "$(dirname "$0")/args.sh"
handle_help "usage: scripts/install-deps.sh [PACKAGE...]" "$@"
for arg in "$@"; do
  [[ $arg != -* ]] || refuse_argument "$arg"
done

packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
  libjpeg62-turbo-dev libxcb1-dev
  fonts-liberation
  xvfb xauth openbox xdotool imagemagick x11-utils trayer
  xdg-utils file libglib2.0-bin
  clang libclang-rt-14-dev clang-format
  "$@"
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ $status == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q "${missing[@]}"
