#!/bin/sh
# Compares a sweep played in one process with the way one would do it without --sweep: one
# vorlik-cli process per run, started by xargs -P on every core, each writing its totals row.
# Both play the same runs (memory 60 KB, the other parameters at their defaults, seeds from
# 1 on), side by side on this machine; the sweep plays more of them, since it is much faster.
#
#   bench/sweep_vs_xargs.sh build/cli/vorlik-cli [XARGS_RUNS [SWEEP_RUNS]]
#
# Prints the runs per second of each way and their ratio. The first XARGS_RUNS rows of both
# are compared, so the two ways are known to do the same work.
set -eu

cli=${1:?usage: sweep_vs_xargs.sh PATH_TO_vorlik-cli [XARGS_RUNS [SWEEP_RUNS]]}
xargs_runs=${2:-3000}
sweep_runs=${3:-300000}
cores=$(nproc)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/vorlik-xargs-XXXXXX")
trap 'rm -rf "$tmp"' EXIT

now() { date +%s.%N; }
# calc EXPRESSION: its value, by awk.
calc() { awk "BEGIN { printf \"%.6f\", $1 }"; }

start=$(now)
seq 1 "$xargs_runs" |
  xargs -P "$cores" -I '{}' "$cli" --seed '{}' -m 60 --totals - -o /dev/null > "$tmp/xargs.csv"
xargs_time=$(calc "$(now) - $start")

start=$(now)
"$cli" --sweep m=60:60:1 --seeds "$sweep_runs" --seed 1 --jobs "$cores" --totals "$tmp/sweep.csv"
sweep_time=$(calc "$(now) - $start")

# xargs -P finishes the runs in any order: its rows (headers left out) are sorted by seed.
grep -v '^run,' "$tmp/xargs.csv" | sort -t, -k2,2n > "$tmp/xargs.rows"
sed -n "2,$((xargs_runs + 1))p" "$tmp/sweep.csv" > "$tmp/sweep.rows"
if ! cmp -s "$tmp/xargs.rows" "$tmp/sweep.rows"; then
  echo "the two ways wrote different rows" >&2
  exit 1
fi

xargs_rate=$(calc "$xargs_runs / $xargs_time")
sweep_rate=$(calc "$sweep_runs / $sweep_time")
printf 'cores: %s\n' "$cores"
printf '%-32s %10s %10s %12s\n' way runs seconds runs/s
printf '%-32s %10d %10.2f %12.0f\n' "xargs -P $cores, one process a run" "$xargs_runs" \
  "$xargs_time" "$xargs_rate"
printf '%-32s %10d %10.2f %12.0f\n' "--sweep --jobs $cores" "$sweep_runs" "$sweep_time" \
  "$sweep_rate"
printf 'ratio: %.1f\n' "$(calc "$sweep_rate / $xargs_rate")"
