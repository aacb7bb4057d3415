#!/usr/bin/env bash
# Fails when a source file is not laid out as clang-format lays it out with
# the repository's .clang-format; `clang-format -i FILE` mends it.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(find src tests bench fuzz -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
clang-format --dry-run --Werror "${files[@]}"
echo "format: ${#files[@]} files as clang-format lays them out"
