#!/usr/bin/env bash
# Builds Vorlik and opens its window. On a machine without a display it says so and shows
# how to run the headless runner or the window under a virtual display instead.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

"$root/scripts/install-deps.sh"
cmake --preset default -S "$root" >/dev/null
cmake --build "$root/build"

if [ ! -x "$root/build/ui/vorlik" ]; then
  exec "$root/build/cli/vorlik-cli" --print "$@"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display to open the window on; try: $root/build/cli/vorlik-cli --print   or: xvfb-run $root/build/ui/vorlik"
  exit 0
fi
exec "$root/build/ui/vorlik" "$@"
