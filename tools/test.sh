#!/usr/bin/env bash
# Builds everything and runs every test, after installing what the tests need
# and starting the print spooler for the printing tests.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/tools/setup.sh"
if [ -x "$here/tools/start-cups.sh" ]; then
  bash "$here/tools/start-cups.sh"
fi
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build"
cd "$here/build"
ctest --output-on-failure -j "$(nproc)" "$@"
