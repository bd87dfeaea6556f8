#!/usr/bin/env bash
# Builds the libFuzzer targets (the `fuzz` preset, clang) and runs each of them for SECONDS
# seconds (default 60), VORLIK_JOBS of them at a time (default: one per processor), starting
# from its committed corpus. Prints the number of inputs each target executed; exits 1 if
# any target found a crash, which it leaves under build-fuzz/findings/TARGET/ with the
# target's output.
# Exits 3, saying so, when clang or its fuzzer runtime is missing.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
seconds="${1:-60}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/fuzz.sh [SECONDS]  (a whole number of seconds, at least 1)" >&2
  exit 2
fi
targets=(options field cp1251 printable run window-options trace-reader grade class model-link)

probe="$(mktemp -d)"
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' \
  >"$probe/probe.cpp"
if ! command -v clang++ >/dev/null ||
  ! clang++ -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" 2>/dev/null; then
  echo "fuzz: clang++ with libFuzzer (Debian: clang, libclang-rt-14-dev) not found; not fuzzing"
  exit 3
fi

cmake --preset fuzz >/dev/null
# VORLIK_JOBS bounds the build jobs and the targets that run at once.
jobs="${VORLIK_JOBS:-$(nproc)}"
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "fuzz: VORLIK_JOBS must be a whole number of jobs, at least 1; got '$jobs'" >&2
  exit 2
fi
cmake --build --preset fuzz -j "$jobs"

findings="$root/build-fuzz/findings"
pids=()
statuses=()
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  if [ "$i" -ge "$jobs" ]; then
    earlier=$((i - jobs))
    statuses[$earlier]=0
    wait "${pids[$earlier]}" || statuses[$earlier]=$?
  fi
  # New inputs go to a scratch corpus; the committed one is only read.
  rm -rf "$findings/$t"
  mkdir -p "$findings/$t/corpus"
  dict=()
  if [ -f "$root/tests/fuzz/$t.dict" ]; then
    dict=(-dict="$root/tests/fuzz/$t.dict")
  fi
  "$root/build-fuzz/tests/fuzz/vorlik-fuzz-$t" -max_total_time="$seconds" -print_final_stats=1 \
    "${dict[@]}" -artifact_prefix="$findings/$t/" "$findings/$t/corpus" "$root/tests/fuzz/corpus/$t" \
    >"$findings/$t/output.txt" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  status="${statuses[$i]:-}"
  if [ -z "$status" ]; then
    status=0
    wait "${pids[$i]}" || status=$?
  fi
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$findings/$t/output.txt" | tail -n 1)"
  if [ "$status" -ne 0 ]; then
    failed=1
    echo "fuzz: $t FAILED after ${runs:-?} inputs; see $findings/$t/output.txt and the crash-* file there"
  else
    echo "fuzz: $t: ${runs:-?} inputs in ${seconds} s, no crash"
    rm -rf "$findings/$t"
  fi
done
exit "$failed"
