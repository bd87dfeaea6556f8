#!/usr/bin/env bash
# Tests the web page (build-web/vorlik.html) in headless chromium: type-checks its code and
# runs the browser tests, which compare its downloads with build/cli/vorlik-cli. Build both
# first (cmake --preset web && cmake --build --preset web; the default preset for the
# runner). VORLIK_HTML, VORLIK_CLI and VORLIK_CHROMIUM override the paths.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root/web"
if [ ! -d node_modules ]; then
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
fi
export VORLIK_WEB_TEST_OUTPUT="$root/build-web/test-results"
node gen-abi.mjs
npx --no-install tsc --noEmit -p tsconfig.json
CI=true npx --no-install playwright test "$@"
