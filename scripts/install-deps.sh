#!/usr/bin/env bash
# Installs the Debian packages that building and testing Vorlik need, the web page's
# included. Does nothing when they are all present already.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  qt6-base-dev libxcb1-dev libqt6svg6 qt6-svg-dev qt6-tools-dev qt6-l10n-tools fonts-dejavu-core
  xvfb xauth
  python3 clang-format
  clang libclang-rt-14-dev
  help2man desktop-file-utils appstream groff-base man-db
  emscripten chromium
)
# The web page's build and tests need node and npm; a node that came from elsewhere is
# used as it is (Debian's nodejs would conflict with it).
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  packages+=(nodejs npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
