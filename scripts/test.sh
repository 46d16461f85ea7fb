#!/usr/bin/env bash
# Installs what is missing, builds hextext and runs every test: once as released, and
# once built with clang under AddressSanitizer and UndefinedBehaviorSanitizer, which
# also fuzzes the listing and the image strings for a minute.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test

scripts/build.sh --test
ctest --test-dir build --output-on-failure --parallel "$(nproc)"

CC=clang CXX=clang++ cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DHEXTEXT_SANITIZE=ON -DHEXTEXT_REQUIRE_TEST_DEPS=ON -DHEXTEXT_BUILD_FUZZER=ON -DHEXTEXT_FUZZ_SECONDS=60 -DHEXTEXT_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build-sanitize --parallel "$(nproc)"
ctest --test-dir build-sanitize --output-on-failure --parallel "$(nproc)"

# The Windows build, cross-compiled and tested under wine: the lister and the unit tests
# always, the window too when a static Qt for Windows is in the cache already (it says
# so when it skips the window; scripts/build-windows.sh builds that Qt).
scripts/build-windows.sh --cached
