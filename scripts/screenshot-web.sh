#!/usr/bin/env bash
# Builds the web page and takes docs/web.png, its picture in the README, in headless chromium.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/install-deps.sh
cmake --preset web >/dev/null
cmake --build --preset web
node scripts/screenshot-web.mjs
