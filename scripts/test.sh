#!/usr/bin/env bash
# Installs what the build and the tests need, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
bash scripts/deps.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
jobs="$(nproc)"

# The box-file fuzzer (clang, libFuzzer), run for a bounded time over its corpus.
# It runs first so that the test summary closes the output.
if [ -f tests/store/fuzz_box_file.cpp ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DQEL_FUZZ=ON \
    -DQEL_TESTS=OFF >/dev/null
  cmake --build build-fuzz --target fuzz_box_file -j"$jobs"
  corpus="$(mktemp -d)"
  cp tests/store/corpus/* "$corpus"/ 2>/dev/null || true
  build-fuzz/tests/store/fuzz_box_file -max_total_time="${QEL_FUZZ_SECONDS:-30}" \
    -print_final_stats=1 "$corpus" 2>&1 | tail -n 5
  rm -rf "$corpus"
fi

# Unit, screen and end-to-end tests: a debug build with AddressSanitizer and UBSan.
cmake -S . -B build -DCMAKE_BUILD_TYPE=Debug -DQEL_SANITIZE=ON >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs" --timeout 300
