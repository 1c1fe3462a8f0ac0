#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them; each prints its figures
# against a baseline measured in the same run.
#   scripts/bench.sh [rpc|rtde|research|nuvra|exam|reports ...]   (default: all)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$ROOT/scripts/setup.sh"
BENCH_DIR="${BENCH_DIR:-$ROOT/build/bench}"
export CCACHE_BASEDIR="$ROOT"

which=("$@")
[ ${#which[@]} -gt 0 ] || which=(rpc rtde research nuvra exam reports)
# The exam and report page benchmarks need tovex, and so Qt.
gui=OFF
for b in "${which[@]}"; do if [ "$b" = exam ] || [ "$b" = reports ]; then gui=ON; fi; done

cmake -S "$ROOT" -B "$BENCH_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DZORV_BUILD_BENCH=ON -DZORV_BUILD_TESTS=OFF -DZORV_BUILD_GUI=$gui
targets=()
for b in "${which[@]}"; do
  case "$b" in
    reports) targets+=(bench_reports) ;;
    rpc) targets+=(bench_rpc) ;;
    rtde) targets+=(bench_rtde) ;;
    research) targets+=(bench_research) ;;
    nuvra) targets+=(bench_nuvra_upload nuvra-client) ;;
    exam) targets+=(bench_exam) ;;
    *) echo "bench: unknown benchmark $b" >&2; exit 2 ;;
  esac
done
cmake --build "$BENCH_DIR" -j "${JOBS:-$(nproc)}" --target "${targets[@]}"

for b in "${which[@]}"; do
  echo "== $b"
  case "$b" in
    reports)
      echo "(tovex's log echo: $BENCH_DIR/bench_reports.log)"
      "$BENCH_DIR/tovex/bin/bench_reports" >"$BENCH_DIR/bench_reports.log" ;;
    rpc) "$BENCH_DIR/bench/rpc/bench_rpc" ;;
    rtde) "$BENCH_DIR/bench/rtde/bench_rtde" ;;
    research) "$BENCH_DIR/bench/research/bench_research" ;;
    nuvra) "$BENCH_DIR/bench/nuvra/bench_nuvra_upload" ;;
    exam)
      # Ten exams in one session, logging as tovex does; its log echo would
      # bury the figures (which go to standard error).
      echo "(tovex's log echo: $BENCH_DIR/bench_exam.log)"
      "$BENCH_DIR/tovex/bin/bench_exam" 10 >"$BENCH_DIR/bench_exam.log" ;;
  esac
done
