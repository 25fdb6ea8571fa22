#!/bin/sh
# Fails when a C++ source of the project differs from what clang-format
# makes of it under .clang-format; names each such file.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
# shellcheck disable=SC2046
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
echo "format: every source kept"
