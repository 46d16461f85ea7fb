#!/usr/bin/env bash
# Configures and builds hextext into build/ (Release).
# Usage: scripts/build.sh [--test] [TARGET...]
#   --test     insist on GoogleTest and Google Benchmark (without it, a missing one is
#              left out with a configure warning)
#   TARGET...  build only these (default: everything)
set -euo pipefail
cd "$(dirname "$0")/.."
require=OFF
if [ "${1:-}" = "--test" ]; then require=ON; shift; fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DHEXTEXT_REQUIRE_TEST_DEPS=$require >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build build --parallel "$(nproc)" "${targets[@]}"
