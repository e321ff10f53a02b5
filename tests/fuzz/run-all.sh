#!/usr/bin/env bash
# Runs every fuzz target of build/fuzz for SECONDS each, JOBS at a time (default 4), each from its
# seeds into build/fuzz/long/<target> (a crash, leak, hang or memory blow-up is kept there):
#   bash tests/fuzz/run-all.sh SECONDS [JOBS]
# Build the targets first: cmake --build build --target fuzzers
set -uo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
[ $# -ge 1 ] || { echo "usage: $0 SECONDS [JOBS]" >&2; exit 2; }
seconds=$1 jobs=${2:-4}
out="$top/build/fuzz/long"
mkdir -p "$out"
targets=()
for src in "$top"/tests/fuzz/*.cpp; do targets+=("$(basename "$src" .cpp)"); done
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} sh -c \
    'bash "$1/tests/fuzz/run.sh" "$1/build/fuzz/tests/fuzz/fuzz_$2" "$1/tests/fuzz/$2" "$3/$2" "$4" >"$3/$2.log" 2>&1; echo "$2: exit $?"' \
    sh "$top" {} "$out" "$seconds"
failed=0
for t in "${targets[@]}"; do
    runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$out/$t.log" | grep -o '[0-9]*$')
    found=$(ls "$out/$t" 2>/dev/null | grep -E '^(crash|leak|timeout|oom|slow-unit)-' | tr '\n' ' ')
    echo "$t: ${runs:-?} inputs run${found:+, found: $found}"
    [ -z "$found" ] || failed=1
done
exit $failed
