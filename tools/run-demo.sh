#!/usr/bin/env bash
# Installs what is missing, builds, starts the control-unit simulator on a pseudo-terminal
# and Orvane against it in file mode, with its data in build/demo.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/tools/install-deps.sh"
build="$top/build"
cmake -S "$top" -B "$build" -G Ninja
cmake --build "$build" -j "$(nproc)" --target orvane unitsim
demo="$build/demo"
mkdir -p "$demo"
# A small sorting program, the one the simulated unit runs, so the grade table shows it.
[ -e "$demo/programmi.qz7" ] || cp "$top/tools/demo/programmi.qz7" "$demo/programmi.qz7"
link="$demo/com1"
"$build/tools/unitsim/unitsim" --link "$link" --demo &
sim=$!
trap 'kill $sim 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "$link" ] && break; sleep 0.1; done
cd "$demo"
ORVANE_COM1="$link" ORVANE_DIR="$demo" "$build/app/orvane" "$@"
