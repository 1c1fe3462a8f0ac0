#!/usr/bin/env bash
# Runs tovex against the fake controller, for trying the program by hand:
# installs what is missing, builds tovex and the fake controller, starts the
# fake controller on loopback with a healthy robot (web pendant installed,
# no wired pendant), writes tovex's settings in a fresh work folder pointing
# at it, and starts tovex. Without a display tovex runs under Xvfb. The fake
# controller stops when tovex ends.
#
#   RUN_ADDRESS   loopback address of the fake controller (default 127.0.7.1)
#   RUN_LANGUAGE  interface language, en or zh_CN (default: tovex's own, zh_CN)
#   RUN_THEME     orange (dark skin, the default) or blue
#   BUILD_DIR     build folder (default build/run)
#   JOBS          parallel build jobs (default: the number of cores)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$ROOT/scripts/setup.sh"

BUILD_DIR="${BUILD_DIR:-$ROOT/build/run}"
JOBS="${JOBS:-$(nproc)}"
ADDRESS="${RUN_ADDRESS:-127.0.7.1}"
export CCACHE_BASEDIR="$ROOT"

cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORV_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS" --target tovex fake_controller tovex_translations

WS="$(mktemp -d "${TMPDIR:-/tmp}/tovex_ws.XXXXXX")"
SCENARIO="$WS/scenario.json"
cat >"$SCENARIO" <<JSON
{"controller": {"address": "$ADDRESS", "base_port": 30000, "robots": ["rob1"],
                "initial_mode": "PowerOff", "probe": true, "http": true,
                "custom_parameters": {"is_rt_kernel": "true", "cpu_freq_mode": "performance",
                                      "bluetooth_status": "disable"}}}
JSON

# The descriptions of the fake robot (type zr5_B0) and control box (cb_s1).
mkdir -p "$WS/zorv_description/config"
cp "$ROOT"/tovex/tests/fixtures/zorv_description/config/*.conf "$WS/zorv_description/config/"
cp "$WS/zorv_description/config/ZR5_A.conf" "$WS/zorv_description/config/zr5_B0.conf"
cp "$WS/zorv_description/config/CB_S1.conf" "$WS/zorv_description/config/cb_s1.conf"

mkdir -p "$WS/config"
{
  echo "[connection]"
  echo "ip_address=$ADDRESS"
  echo "[system]"
  [ -n "${RUN_LANGUAGE:-}" ] && echo "language=$RUN_LANGUAGE"
  [ -n "${RUN_THEME:-}" ] && echo "themes=$RUN_THEME"
  true
} >"$WS/config/tovex.ini"

"$BUILD_DIR/testing/fake_controller/fake_controller" "$SCENARIO" >"$WS/fake_controller.log" 2>&1 &
FAKE_PID=$!
stop_fake() { kill "$FAKE_PID" 2>/dev/null || true; wait "$FAKE_PID" 2>/dev/null || true; }
trap stop_fake EXIT

# Ready once it prints its address.
for _ in $(seq 1 100); do
  grep -q "controller:" "$WS/fake_controller.log" && break
  if ! kill -0 "$FAKE_PID" 2>/dev/null; then
    echo "run: the fake controller did not start:" >&2
    cat "$WS/fake_controller.log" >&2
    exit 1
  fi
  sleep 0.1
done
echo "run: fake controller on $ADDRESS (base port 30000); work folder $WS"

export TOVEX_WS="$WS"
TOVEX="$BUILD_DIR/tovex/bin/tovex"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display: starting tovex under Xvfb (xvfb-run)"
  xvfb-run -a -s "-screen 0 1280x900x24" "$TOVEX"
else
  "$TOVEX"
fi
