#!/usr/bin/env bash
# Builds the two programs, vorlik and vorlik-cli, in build-run/ (no tests, benchmarks or man
# pages, so it needs only the packages of `install-deps.sh --run`) and opens the window.
# Arguments go to vorlik. Without a display it says how to see the window and exits 1.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

scripts/install-deps.sh --run
cmake --preset run >/dev/null
# VORLIK_JOBS bounds the build jobs, as for scripts/test.sh.
cmake --build --preset run --target vorlik vorlik-cli ${VORLIK_JOBS:+-j "$VORLIK_JOBS"}

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<TEXT
run.sh: no display (DISPLAY and WAYLAND_DISPLAY are not set), so the window cannot open.
To see it on a virtual display, under a window manager, as a screenshot (vorlik.png):
  sudo apt-get install xvfb xauth openbox x11-apps imagemagick
  xvfb-run -a -s '-screen 0 1280x800x24' sh -c 'openbox & sleep 1
    $root/build-run/ui/vorlik --seed 1 & sleep 3
    xwd -root -silent | convert xwd:- vorlik.png; kill \$!'
To play the same runs without a window:
  $root/build-run/cli/vorlik-cli --seed 1 --print
Or open the web page in a browser on any computer (one file, no install):
  cmake --preset web && cmake --build --preset web   # leaves build-web/vorlik.html
TEXT
  exit 1
fi
exec "$root/build-run/ui/vorlik" "$@"
