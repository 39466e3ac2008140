#!/usr/bin/env bash
# Sets up, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/debug -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLET_BUILD_TESTS=ON >/dev/null
cmake --build build/debug
mkdir -p build/debug/xdg-runtime && chmod 700 build/debug/xdg-runtime
ctest --test-dir build/debug --output-on-failure -j "$(nproc)"
