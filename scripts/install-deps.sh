#!/usr/bin/env bash
# Installs the Debian packages that Vorlik needs. Does nothing when they are all present
# already.
#   scripts/install-deps.sh         everything: building, testing, fuzzing, the man pages,
#                                   the web page
#   scripts/install-deps.sh --run   only what building and running the two programs needs
set -euo pipefail

run_packages=(
  cmake ninja-build g++
  qt6-base-dev qt6-svg-dev qt6-tools-dev qt6-l10n-tools fonts-dejavu-core
  qt6-charts-dev libqt6opengl6-dev
  # the PDF handouts (handout/), found through pkg-config
  libcairo2-dev libpango1.0-dev pkg-config
  # the Unicode normalisation tables of trace/ (names of a class), made at build time
  python3 unicode-data
)
test_packages=(
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  # the main window under Xvfb as the window manager sees it (tests/ui/X11WindowTest)
  xvfb xauth libxcb1-dev
  # the on-screen benchmark, bench/display
  openbox libx11-dev libxdamage-dev libxfixes-dev libxtst-dev libxi-dev
  python3 clang-format
  # the handouts' tests read the PDFs back as text
  poppler-utils
  clang libclang-rt-14-dev
  help2man desktop-file-utils appstream groff-base man-db
  emscripten chromium
  # the web page's tests in Firefox ESR (web/firefox)
  firefox-esr
)
# The web page's build and tests need node and npm; a node that came from elsewhere is
# used as it is (Debian's nodejs would conflict with it).
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  test_packages+=(nodejs npm)
fi

case "${1:-}" in
  "") packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  --run) packages=("${run_packages[@]}") ;;
  *)
    echo "usage: scripts/install-deps.sh [--run]" >&2
    exit 2
    ;;
esac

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
