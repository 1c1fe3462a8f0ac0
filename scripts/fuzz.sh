#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for the given seconds,
# starting from the corpus checked in under fuzz/corpus/<target> (the inputs
# of earlier long runs, and every input that once crashed a target). New
# inputs go to the build folder's corpus only.
#   scripts/fuzz.sh [seconds]
#   FUZZ_DIR  build folder (default build/fuzz)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SECONDS_EACH="${1:-20}"
FUZZ_DIR="${FUZZ_DIR:-$ROOT/build/fuzz}"
export CCACHE_BASEDIR="$ROOT"

cmake -S "$ROOT" -B "$FUZZ_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DZORV_BUILD_FUZZ=ON -DZORV_BUILD_TESTS=OFF
cmake --build "$FUZZ_DIR" -j "${JOBS:-$(nproc)}"

shopt -s nullglob
for target in "$FUZZ_DIR"/fuzz/*/fuzz_*; do
  [ -x "$target" ] || continue
  name="$(basename "$target")"
  corpus="$FUZZ_DIR/corpus/$name"
  mkdir -p "$corpus"
  seeds=()
  [ -d "$ROOT/fuzz/corpus/$name" ] && seeds+=("$ROOT/fuzz/corpus/$name")
  echo "fuzz: $name for ${SECONDS_EACH}s"
  "$target" -max_total_time="$SECONDS_EACH" -rss_limit_mb=2048 -print_final_stats=1 "$corpus" "${seeds[@]}" \
    > "$FUZZ_DIR/$name.log" 2>&1 || { tail -60 "$FUZZ_DIR/$name.log"; exit 1; }
  grep -E "^(stat::number_of_executed_units|Done)" "$FUZZ_DIR/$name.log" || true
done
