#!/usr/bin/env bash
# Installs what is missing, builds everything with its tests and runs them,
# checks the installed SDK with the examples, runs the SDK's and relmo's tests once more
# under AddressSanitizer and UBSan, then builds the fuzz targets with clang
# and runs each one briefly.
#   BUILD_DIR   build folder (default build/test; the sanitizer build goes
#               beside it, in BUILD_DIR-asan)
#   FUZZ_SECONDS  seconds per fuzz target (default 20; 0 skips fuzzing)
#   ASAN        0 skips the sanitizer run (default 1)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$ROOT/scripts/setup.sh"

BUILD_DIR="${BUILD_DIR:-$ROOT/build/test}"
FUZZ_SECONDS="${FUZZ_SECONDS:-20}"
JOBS="${JOBS:-$(nproc)}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
export CCACHE_BASEDIR="$ROOT"

cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1" -DCMAKE_C_FLAGS_DEBUG="-g1" \
  -DZORV_BUILD_TESTS=ON -DZORV_BUILD_BENCH=ON
cmake --build "$BUILD_DIR" -j "$JOBS"
(cd "$BUILD_DIR" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$JOBS" --timeout 300)
JOBS="$JOBS" "$ROOT/scripts/examples_check.sh" "$BUILD_DIR"

if [ "${ASAN:-1}" != "0" ]; then
  ASAN_DIR="${ASAN_DIR:-$BUILD_DIR-asan}" JOBS="$JOBS" "$ROOT/scripts/asan.sh"
fi

if [ "$FUZZ_SECONDS" != "0" ]; then
  "$ROOT/scripts/fuzz.sh" "$FUZZ_SECONDS"
fi
echo "test: all passed"
