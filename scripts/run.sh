#!/usr/bin/env bash
# Sets up, builds and starts Quillet. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLET_BUILD_TESTS=OFF >/dev/null
cmake --build build/release --target quillet
exec build/release/src/app/quillet "$@"
