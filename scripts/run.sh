#!/usr/bin/env bash
# Runs tovex against the fake controller, for trying the program by hand:
# installs what is missing, builds tovex and the fake controller, starts the
# fake controller on loopback, writes tovex's settings in a fresh work folder
# ($TOVEX_WS) pointing at it, and starts tovex. Without a display tovex runs
# under Xvfb. The fake controller stops when tovex ends.
#
#   scripts/run.sh        a healthy robot (web pendant installed, no wired
#                         pendant): log in in "Factory mode(Auto)" and press
#                         "Start Test"
#   scripts/run.sh io     two control boxes whose IO is wired to each other:
#                         log in in "I/O auto test" mode, connect both
#
#   RUN_ADDRESS   loopback address of the (master) fake controller (default
#                 127.0.11.1; with io 127.0.11.2, the slave on the next one)
#   RUN_LANGUAGE  interface language, en (the default, the language of these
#                 notes and of the README) or zh_CN (tovex's own default)
#   RUN_THEME     orange (dark skin, tovex's default and this script's) or blue
#   BUILD_DIR     build folder (default build/run)
#   JOBS          parallel build jobs (default: the number of cores)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SCENARIOS="$ROOT/testing/fake_controller/scenarios"

MODE="${1:-exam}"
LANGUAGE="${RUN_LANGUAGE:-en}"
case "$LANGUAGE" in
  en) FACTORY="Factory mode(Auto)" IO_MODE="I/O auto test" START="Start Test" ;;
  zh_CN) FACTORY="工厂模式(自动)" IO_MODE="I/O 自动测试" START="开始测试" ;;
  *)
    echo "run: RUN_LANGUAGE must be en or zh_CN" >&2
    exit 2
    ;;
esac
case "${RUN_THEME:-orange}" in
  orange | blue) ;;
  *)
    echo "run: RUN_THEME must be orange or blue" >&2
    exit 2
    ;;
esac
case "$MODE" in
  exam)
    SHIPPED="$SCENARIOS/healthy_robot.json"
    SHIPPED_ADDRESSES=(127.0.11.1)
    ;;
  io)
    SHIPPED="$SCENARIOS/io_pair.json"
    SHIPPED_ADDRESSES=(127.0.11.2 127.0.11.3)
    ;;
  *)
    echo "usage: scripts/run.sh [io]" >&2
    exit 2
    ;;
esac

# The addresses to use: the scenario's own, or RUN_ADDRESS and the ones after it.
ADDRESSES=("${SHIPPED_ADDRESSES[@]}")
if [ -n "${RUN_ADDRESS:-}" ]; then
  if ! [[ "$RUN_ADDRESS" =~ ^127\.([0-9]{1,3})\.([0-9]{1,3})\.([0-9]{1,3})$ ]] ||
     [ "${BASH_REMATCH[3]}" -lt 1 ] || [ "${BASH_REMATCH[3]}" -gt 253 ]; then
    echo "run: RUN_ADDRESS must be a loopback address 127.x.y.z (z from 1 to 253)" >&2
    exit 2
  fi
  prefix="127.${BASH_REMATCH[1]}.${BASH_REMATCH[2]}"
  last="${BASH_REMATCH[3]}"
  for i in "${!ADDRESSES[@]}"; do ADDRESSES[i]="$prefix.$((last + i))"; done
fi

"$ROOT/scripts/setup.sh"

BUILD_DIR="${BUILD_DIR:-$ROOT/build/run}"
JOBS="${JOBS:-$(nproc)}"
export CCACHE_BASEDIR="$ROOT"

cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORV_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS" --target tovex fake_controller tovex_translations

WS="$(mktemp -d "${TMPDIR:-/tmp}/tovex_ws.XXXXXX")"
SCENARIO="$WS/scenario.json"
cp "$SHIPPED" "$SCENARIO"
# Through placeholders, so that a new address equal to another shipped one
# is not moved twice.
for i in "${!ADDRESSES[@]}"; do
  sed -i "s/\"${SHIPPED_ADDRESSES[i]//./\\.}\"/\"@ADDRESS_$i@\"/" "$SCENARIO"
done
for i in "${!ADDRESSES[@]}"; do
  sed -i "s/@ADDRESS_$i@/${ADDRESSES[i]}/" "$SCENARIO"
done

# The descriptions of the fake robot (type zr5_B0) and control box (cb_s1,
# CB_S1 in the IO scenarios).
mkdir -p "$WS/zorv_description/config"
cp "$ROOT"/tovex/tests/fixtures/zorv_description/config/*.conf "$WS/zorv_description/config/"
cp "$WS/zorv_description/config/ZR5_A.conf" "$WS/zorv_description/config/zr5_B0.conf"
cp "$WS/zorv_description/config/CB_S1.conf" "$WS/zorv_description/config/cb_s1.conf"

# The report page lists only a report folder that exists when tovex starts.
mkdir -p "$WS/config" "$WS/report"
{
  echo "[connection]"
  if [ "$MODE" = io ]; then
    echo "ip_address=${ADDRESSES[0]}"
    echo "ip_address_io_auto_test_local=${ADDRESSES[0]}"
    echo "ip_address_io_auto_test_target=${ADDRESSES[1]}"
    echo "ip_address_io_auto_test_plc=${ADDRESSES[1]}"
  else
    echo "ip_address=${ADDRESSES[0]}"
  fi
  echo "[system]"
  echo "language=$LANGUAGE"
  [ -n "${RUN_THEME:-}" ] && echo "themes=$RUN_THEME"
  true
} >"$WS/config/tovex.ini"

"$BUILD_DIR/testing/fake_controller/fake_controller" "$SCENARIO" >"$WS/fake_controller.log" 2>&1 &
FAKE_PID=$!
stop_fake() { kill "$FAKE_PID" 2>/dev/null || true; wait "$FAKE_PID" 2>/dev/null || true; }
trap stop_fake EXIT

# Ready once it prints where it listens.
for _ in $(seq 1 100); do
  grep -q "^controller:\|^io_wiring:" "$WS/fake_controller.log" && break
  if ! kill -0 "$FAKE_PID" 2>/dev/null; then
    echo "run: the fake controller did not start:" >&2
    cat "$WS/fake_controller.log" >&2
    exit 1
  fi
  sleep 0.1
done
if ! grep -q "^controller:\|^io_wiring:" "$WS/fake_controller.log"; then
  echo "run: the fake controller did not report its address in time:" >&2
  cat "$WS/fake_controller.log" >&2
  exit 1
fi
if [ "$MODE" = io ]; then
  echo "run: wired fake controllers: master ${ADDRESSES[0]}, slave ${ADDRESSES[1]} (base port 30000)"
  echo "run: log in with any name in \"$IO_MODE\" mode, connect both robots, then press \"$START\""
else
  echo "run: fake controller on ${ADDRESSES[0]} (base port 30000), a healthy robot"
  echo "run: log in with any name in \"$FACTORY\", then press \"$START\""
fi
echo "run: work folder $WS"

export TOVEX_WS="$WS"
TOVEX="$BUILD_DIR/tovex/bin/tovex"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display: starting tovex under Xvfb (xvfb-run)"
  xvfb-run -a -s "-screen 0 1280x900x24" "$TOVEX"
else
  "$TOVEX"
fi
