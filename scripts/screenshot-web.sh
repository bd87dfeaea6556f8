#!/usr/bin/env bash
# Builds the web page and takes docs/web.png and docs/web-phone.png, its pictures in the
# README (1366×768 and a 390×844 phone), in headless chromium.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/install-deps.sh
cmake --preset web >/dev/null
cmake --build --preset web
node scripts/screenshot-web.mjs
