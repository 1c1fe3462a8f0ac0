#!/usr/bin/env bash
# Builds the SDK, relmo and their tests with AddressSanitizer and
# UndefinedBehaviorSanitizer in a build folder of their own and runs those
# tests once. tovex is configured (relmo needs the GUI option) but neither
# built nor run: only the SDK's folder and the test doubles are built.
#   ASAN_DIR  build folder (default build/asan)
#   JOBS      parallel build jobs (default: all processors)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ASAN_DIR="${ASAN_DIR:-$ROOT/build/asan}"
JOBS="${JOBS:-$(nproc)}"
export CCACHE_BASEDIR="$ROOT"

flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$ROOT" -B "$ASAN_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
  -DCMAKE_CXX_FLAGS_DEBUG="-g1" -DCMAKE_C_FLAGS_DEBUG="-g1" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DZORV_BUILD_TESTS=ON -DZORV_BUILD_BENCH=OFF -DZORV_BUILD_GUI=ON -DZORV_BUILD_NUVRA=OFF
cmake --build "$ASAN_DIR" -j "$JOBS" --target sdk/all testing/all
cd "$ASAN_DIR"
ASAN_OPTIONS="detect_leaks=1 strict_string_checks=1 ${ASAN_OPTIONS:-}" \
UBSAN_OPTIONS="print_stacktrace=1 ${UBSAN_OPTIONS:-}" \
  ctest -L "c_api|common|facade|force|legacy|math|proxies|relmo|research|rpc|rs_c|rtde|script" --output-on-failure -j "$JOBS" --timeout 300
