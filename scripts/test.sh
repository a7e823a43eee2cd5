#!/usr/bin/env bash
# Installs what the build and the tests need, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
bash scripts/deps.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
jobs="$(nproc)"
# Build folders; others may be named to keep a build of one's own apart.
build="${QEL_BUILD_DIR:-build}"
build_fuzz="${QEL_FUZZ_BUILD_DIR:-build-fuzz}"

# The box-file fuzzer (clang, libFuzzer), run for a bounded time over its corpus.
# It runs first so that the test summary closes the output.
if [ -f tests/store/fuzz_box_file.cpp ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build_fuzz" -DCMAKE_BUILD_TYPE=Debug -DQEL_FUZZ=ON \
    -DQEL_TESTS=OFF >/dev/null
  cmake --build "$build_fuzz" --target fuzz_box_file -j"$jobs"
  corpus="$(mktemp -d)"
  cp tests/store/corpus/* "$corpus"/ 2>/dev/null || true
  "$build_fuzz"/tests/store/fuzz_box_file -max_total_time="${QEL_FUZZ_SECONDS:-30}" \
    -print_final_stats=1 "$corpus" 2>&1 | tail -n 5
  rm -rf "$corpus"
fi

# Unit, screen and end-to-end tests: a debug build with AddressSanitizer and UBSan.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DQEL_SANITIZE=ON >/dev/null
cmake --build "$build" -j"$jobs"
ctest --test-dir "$build" --output-on-failure -j"$jobs" --timeout 300

# Each test binary once more as one process per seed, its cases shuffled: every case
# must pass whatever ran before it in the same process, and none may skip. The seeds are
# fixed plus one drawn anew each run (QEL_SHUFFLE_SEEDS replaces them all).
seeds="${QEL_SHUFFLE_SEEDS:-1 2 3 $((RANDOM % 99999 + 1))}"
shuffle_failed=0
for binary in $(find "$build/tests" -mindepth 2 -maxdepth 2 -type f -executable -name '*_tests' | sort); do
  for seed in $seeds; do
    log="$(mktemp)"
    # Run from the binary's folder, as ctest does.
    if (cd "$(dirname "$binary")" && "./$(basename "$binary")" --gtest_shuffle \
          --gtest_random_seed="$seed" --gtest_brief=1) >"$log" 2>&1 &&
        ! grep -q '^\[  SKIPPED \]' "$log"; then
      echo "shuffled: $binary seed $seed: $(grep -E '^\[  PASSED  \]' "$log" | head -n 1)"
    else
      echo "shuffled: $binary seed $seed FAILED" >&2
      grep -E '^\[  (FAILED|SKIPPED)  \]|Failure|ERROR|Segmentation' "$log" | head -n 40 >&2 || true
      shuffle_failed=1
    fi
    rm -f "$log"
  done
done
[ "$shuffle_failed" -eq 0 ] || { echo "shuffled single-process runs failed" >&2; exit 1; }
