#!/usr/bin/env bash
# Runs one fuzz target for a bounded time from a fresh working corpus and its seeds:
#   run.sh BINARY SEEDS WORK SECONDS
# The seeds folder is only read; what the run finds goes to WORK (corpus/ and any crash-*, leak-*,
# timeout-* or oom-* input, which a failing run names).
set -euo pipefail
[ $# = 4 ] || { echo "usage: $0 BINARY SEEDS WORK SECONDS" >&2; exit 2; }
binary=$1 seeds=$2 work=$3 seconds=$4
[ -x "$binary" ] || { echo "run.sh: $binary not built" >&2; exit 1; }
rm -rf "$work"
mkdir -p "$work/corpus"
# The targets write their scratch files under TMPDIR: memory when it can be had, since the files
# are written and synced thousands of times a second.
scratch=$(mktemp -d /dev/shm/orvane-fuzz.XXXXXX 2>/dev/null) || { mkdir -p "$work/tmp"; scratch=$(mktemp -d "$work/tmp/XXXXXX"); }
trap 'rm -rf "$scratch"' EXIT
export TMPDIR="$scratch"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
"$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024 \
    -print_final_stats=1 -artifact_prefix="$work/" "$work/corpus" "$seeds"
