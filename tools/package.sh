#!/usr/bin/env bash
# Builds the Debian package from a clean clone of the last commit (changes
# not committed are not in it) and leaves it in dist/:
#   dist/mimosacard_<version>_<arch>.deb
# Install it with: sudo apt install ./dist/mimosacard_<version>_<arch>.deb
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/tools/setup.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
git clone -q --no-hardlinks "$here" "$work/src"
cmake -S "$work/src" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DMIMOSA_BUILD_TESTS=OFF -DMIMOSA_BUILD_BENCH=OFF >/dev/null
# A machine shared with other builds gets at most 8 jobs.
cores=$(nproc)
if [ "$cores" -gt 8 ]; then cores=8; fi
cmake --build "$work/build" -j "$cores"
(cd "$work/build" && cpack -G DEB -B "$work/pkg" >/dev/null)
mkdir -p "$here/dist"
for deb in "$work"/pkg/*.deb; do
  cp "$deb" "$here/dist/"
  echo "$here/dist/$(basename "$deb")"
done
