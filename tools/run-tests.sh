#!/usr/bin/env bash
# Installs what is missing, checks the sources' layout against .clang-format, builds everything with
# warnings as errors and runs every test, the fuzz targets' short runs included (build/).
#
#   bash tools/run-tests.sh              the normal build in build/
#   bash tools/run-tests.sh --sanitize   every test built with AddressSanitizer and
#                                        UndefinedBehaviorSanitizer, in build-asan/
#
# ORVANE_JOBS sets the parallel jobs of the build and of ctest (default: the processors).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
sanitize=0
case "${1:-}" in
    "") ;;
    --sanitize) sanitize=1 ;;
    *) echo "usage: $0 [--sanitize]" >&2; exit 2 ;;
esac
jobs=${ORVANE_JOBS:-$(nproc)}
bash "$top/tools/install-deps.sh"
if [ $sanitize = 1 ]; then
    build="$top/build-asan"
    cmake -S "$top" -B "$build" -G Ninja -DORVANE_WERROR=ON -DORVANE_SANITIZE=ON -DORVANE_BUILD_BENCHMARKS=OFF
    # A report ends the program with a failure; leaks inside Qt's and the system's libraries (their
    # caches kept until exit) are the only ones suppressed. The crash tests start the program with a
    # preloaded library of their own ahead of the sanitizer's runtime, which it must then accept.
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:verify_asan_link_order=0}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
    export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$top/tools/lsan-suppressions.txt:print_suppressions=0}
else
    build="$top/build"
    cmake -S "$top" -B "$build" -G Ninja -DORVANE_WERROR=ON
fi
# The sources must keep the layout of .clang-format: a file that differs fails the run.
cmake --build "$build" --target format-check
cmake --build "$build" -j "$jobs"
cd "$build"
ctest --output-on-failure -j "$jobs"
