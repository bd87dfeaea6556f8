#!/usr/bin/env bash
# Builds the libFuzzer targets (the `fuzz` preset, clang) and runs each of them for SECONDS
# seconds (default 60), all at once, starting from its committed corpus. Prints the number
# of inputs each target executed; exits 1 if any target found a crash, which it leaves
# under build-fuzz/findings/TARGET/ with the target's output.
# Exits 3, saying so, when clang or its fuzzer runtime is missing.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
seconds="${1:-60}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/fuzz.sh [SECONDS]  (a whole number of seconds, at least 1)" >&2
  exit 2
fi
targets=(options field cp1251 printable run window-options grade)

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
cmake --build --preset fuzz -j "$(nproc)"

findings="$root/build-fuzz/findings"
pids=()
for t in "${targets[@]}"; do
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
  status=0
  wait "${pids[$i]}" || status=$?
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
