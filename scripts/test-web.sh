#!/usr/bin/env bash
# Tests the web page (build-web/vorlik.html) in headless chromium, and its quiz, downloads and
# layouts in headless Firefox ESR (web/firefox, through WebDriver BiDi): type-checks its code
# and runs the browser tests, which compare its downloads with build/cli/vorlik-cli. Build
# both first (cmake --preset web && cmake --build --preset web; the default preset for the
# runner). VORLIK_HTML, VORLIK_CLI, VORLIK_CHROMIUM and VORLIK_FIREFOX override the paths;
# arguments (a test's file or title) go to both runs.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root/web"
if [ ! -d node_modules ]; then
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
fi
export VORLIK_WEB_TEST_OUTPUT="$root/build-web/test-results"
node gen-abi.mjs
npx --no-install tsc --noEmit -p tsconfig.json
# A filter may name the tests of one browser only; without one, each run must find tests.
filtered=()
if [ $# -gt 0 ]; then
  filtered=(--pass-with-no-tests)
fi
CI=true npx --no-install playwright test "${filtered[@]}" "$@"
CI=true npx --no-install playwright test -c playwright.firefox.config.ts "${filtered[@]}" "$@"
