#!/usr/bin/env bash
# Builds Vorlik and runs all its tests twice: in the normal build and in the
# AddressSanitizer + UndefinedBehaviorSanitizer build. Then builds the web page and tests it
# in headless chromium and Firefox ESR against the normal build's vorlik-cli, and runs each
# fuzz target for a few seconds when clang is present, and says so when it is not.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
# VORLIK_JOBS bounds the build and test jobs (default: one per processor).
jobs="${VORLIK_JOBS:-$(nproc)}"
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "test.sh: VORLIK_JOBS must be a whole number of jobs, at least 1; got '$jobs'" >&2
  exit 2
fi
export VORLIK_JOBS="$jobs"

scripts/install-deps.sh
for preset in default sanitize; do
  echo "== $preset build"
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done

echo "== web page"
cmake --preset web
cmake --build --preset web -j "$jobs"
scripts/test-web.sh

echo "== fuzz targets"
status=0
scripts/fuzz.sh 5 || status=$?
if [ "$status" -eq 3 ]; then
  echo "SKIPPED: the fuzz targets did not run (no clang with libFuzzer)"
elif [ "$status" -ne 0 ]; then
  exit "$status"
fi
