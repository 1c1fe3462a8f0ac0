#!/usr/bin/env bash
# Installs the SDK of a build folder into a temporary prefix, builds the
# examples outside the tree against it (through its CMake package and through
# pkg-config) and runs each build against the fake controller.
#   scripts/examples_check.sh <build folder>
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="$(cd "${1:?usage: examples_check.sh <build folder>}" && pwd)"
FAKE="$BUILD_DIR/testing/fake_controller/fake_controller"
WORK="$(mktemp -d)"
FAKE_PID=""
cleanup() {
  if [ -n "$FAKE_PID" ]; then
    kill "$FAKE_PID" 2>/dev/null || true
    wait "$FAKE_PID" 2>/dev/null || true
  fi
  rm -rf "$WORK"
}
trap cleanup EXIT

PREFIX="$WORK/prefix"
cmake --install "$BUILD_DIR" --prefix "$PREFIX" > "$WORK/install.log"

# Through the CMake package.
cmake -S "$ROOT/examples" -B "$WORK/cmake" -G Ninja -DCMAKE_PREFIX_PATH="$PREFIX" \
  -DCMAKE_C_FLAGS="-Wall -Wextra -pedantic -Werror" -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror" > "$WORK/configure.log"
cmake --build "$WORK/cmake" > "$WORK/build.log"

# Through pkg-config.
PKG_CONFIG_PATH="$(dirname "$(find "$PREFIX" -name zorv_sdk.pc | head -n 1)")"
export PKG_CONFIG_PATH
read -r -a SDK_FLAGS <<< "$(pkg-config --cflags --libs zorv_sdk)"
gcc -std=c99 -Wall -Wextra -pedantic -Werror "$ROOT/examples/joint_move.c" "${SDK_FLAGS[@]}" -o "$WORK/joint_move_c"
g++ -std=c++17 -Wall -Wextra -Werror "$ROOT/examples/joint_move.cpp" "${SDK_FLAGS[@]}" -o "$WORK/joint_move_cpp"
LIBDIR="$(pkg-config --variable=libdir zorv_sdk)"

cat > "$WORK/scenario.json" <<'JSON'
{"rpc": {"address": "127.0.0.1", "port": 0, "robots": ["rob1"], "user": "user", "password": "secret",
         "methods": {"rob1.RobotState.getJointPositions": {"result": [0.1, 0.2, 0.3, 0.4, 0.5, 0.6]},
                     "rob1.MotionControl.moveJoint": {"result": 0}}}}
JSON
exec {FAKE_OUT}< <(exec "$FAKE" "$WORK/scenario.json")
FAKE_PID=$!
if ! read -r -t 10 -u "$FAKE_OUT" listening || [[ "$listening" != "rpc: listening on 127.0.0.1:"* ]]; then
  echo "examples: the fake controller did not start" >&2
  exit 1
fi
PORT="${listening##*:}"

run() {
  local out
  if ! out="$(ZORV_PASSWORD=secret "$@" 127.0.0.1 "$PORT" user 2>&1)"; then
    echo "examples: $* failed:" >&2
    echo "$out" >&2
    exit 1
  fi
  if [[ "$out" != *"rob1 joints: 0.1 0.2 0.3 0.4 0.5 0.6"* || "$out" != *"moveJoint: 0"* ]]; then
    echo "examples: unexpected output of $*:" >&2
    echo "$out" >&2
    exit 1
  fi
}
run "$WORK/cmake/joint_move_c"
run "$WORK/cmake/joint_move_cpp"
LD_LIBRARY_PATH="$LIBDIR" run "$WORK/joint_move_c"
LD_LIBRARY_PATH="$LIBDIR" run "$WORK/joint_move_cpp"
echo "examples: built against the installed SDK and ran"
