#!/usr/bin/env bash
# Builds everything and runs every test, after installing what the tests need
# and starting the print spooler for the printing tests; then builds the
# program and its tests once more with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan/) and runs every test there too.
# Arguments go to both ctest runs (e.g. -R list_). MIMOSA_JOBS caps the
# parallel jobs (default: every processor).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=${MIMOSA_JOBS:-$(nproc)}
bash "$here/tools/setup.sh"
if [ -x "$here/tools/start-cups.sh" ]; then
  bash "$here/tools/start-cups.sh"
fi

cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" -j "$jobs"
(cd "$here/build" && ctest --output-on-failure -j "$jobs" "$@")

# Any memory fault, undefined behaviour or leak of ours fails its test; the
# leaks system libraries keep for the process are listed in lsan.supp.
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS=suppressions=$here/tools/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1
cmake -S "$here" -B "$here/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMIMOSA_SANITIZE=ON \
  -DMIMOSA_BUILD_BENCH=OFF >/dev/null
cmake --build "$here/build-asan" -j "$jobs"
(cd "$here/build-asan" && ctest --output-on-failure -j "$jobs" "$@")
