#!/usr/bin/env bash
# Builds the SDK's channel tests (RPC link and client, real-time data
# exchange, script channel), the rs_ functions' tests (contexts ended while
# their callbacks run) and the relmo tests with ThreadSanitizer in a build
# folder of their own and runs them; the cases that wait out real time limits
# stay out, but for the receive statistics, whose windows are shorter.
#   TSAN_DIR  build folder (default build/tsan)
#   JOBS      parallel build jobs (default 3)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
TSAN_DIR="${TSAN_DIR:-$ROOT/build/tsan}"
export CCACHE_BASEDIR="$ROOT"

cmake -S "$ROOT" -B "$TSAN_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -O1 -g -Wno-tsan" -DCMAKE_C_FLAGS="-fsanitize=thread -O1 -g" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=thread" \
  -DZORV_BUILD_TESTS=ON -DZORV_BUILD_BENCH=OFF -DZORV_BUILD_GUI=ON -DZORV_BUILD_NUVRA=OFF
cmake --build "$TSAN_DIR" -j "${JOBS:-3}" \
  --target rpc_tests test_rtde test_rtde_stats test_rtde_c script_reply_tests script_client_tests test_rs_c test_rs_c_exports \
  relmo_tests
cd "$TSAN_DIR"
# Qt is not built with the sanitizer: what its own code does to memory (its
# reference counts, its wait conditions) is out of sight, so only the
# program's own accesses count.
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ignore_noninstrumented_modules=1 suppressions=$ROOT/scripts/tsan.supp ${TSAN_OPTIONS:-}" \
  ctest -L "rpc|rtde|script|rs_c|relmo" -LE slow --output-on-failure -j "${JOBS:-3}" --timeout 300
