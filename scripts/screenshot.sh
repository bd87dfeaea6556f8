#!/usr/bin/env bash
# Takes docs/explorer.png, the picture of the run explorer that the README and the AppStream
# entry show: seed 6903 with 8 processes, 300 ms, 40 KB and 16 KB, drawn on Qt's offscreen
# platform (no display needed). With VORLIK_SHOT_XVFB=1 it draws on a virtual X server
# instead (xvfb-run), with the X platform's own style.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target vorlik-explorer-shot
mkdir -p docs
shot=build/tests/ui/explorer/vorlik-explorer-shot
if [ "${VORLIK_SHOT_XVFB:-0}" = 1 ]; then
  QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1400x1000x24" "$shot" docs/explorer.png
else
  QT_QPA_PLATFORM=offscreen "$shot" docs/explorer.png
fi
echo "wrote docs/explorer.png"
