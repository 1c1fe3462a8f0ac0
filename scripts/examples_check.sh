#!/usr/bin/env bash
# Checks the installed SDK as its users meet it. Installs a Release build of
# the SDK and relmo (built here, in a folder of its own) and the Debug build
# of the given build folder into one prefix, moves the prefix, and then,
# from outside the tree and with only what the prefix gives:
#   - builds examples/joint_move.c as C99 with pkg-config, for each build
#     type's file (zorv_sdk, zorv_sdkd), and examples/joint_move.cpp once;
#   - builds examples/ (C++17 and C99) with find_package(zorv_sdk) while Qt
#     is hidden from CMake's search, in Release, Debug, RelWithDebInfo and
#     without a build type, each linking the library it should;
#   - builds examples/relmo (a Qt Core program) in Release and Debug;
# and runs every program against the fake controller started with the
# shipped scenario healthy_robot.json (on an address of its own). Any error
# fails the check.
#   scripts/examples_check.sh <Debug build folder>
#   RELEASE_DIR  the Release build (default: <build folder>-release)
#   JOBS         parallel build jobs (default: the number of cores)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="$(cd "${1:?usage: examples_check.sh <Debug build folder>}" && pwd)"
RELEASE_DIR="${RELEASE_DIR:-$BUILD_DIR-release}"
JOBS="${JOBS:-$(nproc)}"
FAKE="$BUILD_DIR/testing/fake_controller/fake_controller"
SCENARIO="$ROOT/testing/fake_controller/scenarios/healthy_robot.json"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$ROOT}"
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

fail() {
  echo "examples: $*" >&2
  exit 1
}

# Runs a command quietly; on failure shows its output and fails the check.
quiet() {
  local what="$1" log="$WORK/$2.log"
  shift 2
  if ! "$@" > "$log" 2>&1; then
    cat "$log" >&2
    fail "$what failed"
  fi
}

# --- Release and Debug into one prefix, then moved --------------------------------
quiet "configuring the Release build" configure-release \
  cmake -S "$ROOT" -B "$RELEASE_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DZORV_BUILD_TESTS=OFF -DZORV_BUILD_BENCH=OFF -DZORV_BUILD_FUZZ=OFF -DZORV_BUILD_NUVRA=OFF -DZORV_BUILD_GUI=ON
quiet "the Release build" build-release cmake --build "$RELEASE_DIR" -j "$JOBS" --target zorv_sdk relmo
quiet "installing the Release build" install-release cmake --install "$RELEASE_DIR" --prefix "$WORK/installed"
quiet "installing the Debug build" install-debug cmake --install "$BUILD_DIR" --prefix "$WORK/installed"
mv "$WORK/installed" "$WORK/prefix"
PREFIX="$WORK/prefix"
LIBDIR="$PREFIX/lib"
if grep -rl "$WORK/installed" "$PREFIX"; then
  fail "the files above name the prefix they were installed to"
fi
# Each library finds its neighbours from wherever the prefix lies.
for lib in "$LIBDIR"/lib*.so.*.*; do
  if env -u LD_LIBRARY_PATH ldd "$lib" | grep "not found"; then
    fail "$(basename "$lib") does not find the libraries above"
  fi
done

# The SDK library a program needs ("zorv_sdk" or "zorv_sdkd") must be the one.
links() {
  local program="$1" library="$2"
  if ! readelf -d "$program" | grep -q "Shared library: \[lib$library\.so\.0\]"; then
    readelf -d "$program" | grep NEEDED >&2
    fail "$program does not link lib$library"
  fi
}

# --- pkg-config: C99 against each build type's file, C++17 once --------------------
export PKG_CONFIG_PATH="$LIBDIR/pkgconfig"
PKG_BUILT=()
for package in zorv_sdk zorv_sdkd; do
  read -r -a flags <<< "$(pkg-config --cflags --libs "$package")"
  gcc -std=c99 -Wall -Wextra -pedantic -Werror "$ROOT/examples/joint_move.c" "${flags[@]}" -o "$WORK/c_$package"
  links "$WORK/c_$package" "$package"
  PKG_BUILT+=("$WORK/c_$package")
done
read -r -a flags <<< "$(pkg-config --cflags --libs zorv_sdk)"
g++ -std=c++17 -Wall -Wextra -Werror "$ROOT/examples/joint_move.cpp" "${flags[@]}" -o "$WORK/cpp_zorv_sdk"
links "$WORK/cpp_zorv_sdk" zorv_sdk
PKG_BUILT+=("$WORK/cpp_zorv_sdk")

# --- CMake package, with Qt hidden ------------------------------------------------
# Every folder where CMake could find a Qt 5 package is ignored.
QT_HIDDEN=()
for dir in /usr/lib/*/cmake/Qt5* /lib/*/cmake/Qt5* /usr/lib/cmake/Qt5* /usr/local/lib/cmake/Qt5* /usr/share/cmake/Qt5*; do
  if [ -d "$dir" ]; then QT_HIDDEN+=("$dir"); fi
done
NO_QT="-DCMAKE_IGNORE_PATH=$(IFS=';'; echo "${QT_HIDDEN[*]}")"
# The hiding holds: relmo, which needs Qt, is not found.
if cmake -S "$ROOT/examples/relmo" -B "$WORK/relmo_without_qt" -G Ninja -DCMAKE_PREFIX_PATH="$PREFIX" "$NO_QT" \
     > "$WORK/relmo_without_qt.log" 2>&1 || ! grep -q "Qt5Config.cmake" "$WORK/relmo_without_qt.log"; then
  cat "$WORK/relmo_without_qt.log" >&2
  fail "Qt is still found with it hidden"
fi
WARNINGS=(-DCMAKE_C_FLAGS="-Wall -Wextra -pedantic -Werror" -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror")
quiet "configuring examples/" configure-examples \
  cmake -S "$ROOT/examples" -B "$WORK/examples" -G "Ninja Multi-Config" \
  -DCMAKE_CONFIGURATION_TYPES="Release;Debug;RelWithDebInfo" -DCMAKE_PREFIX_PATH="$PREFIX" "$NO_QT" "${WARNINGS[@]}"
quiet "configuring examples/ without a build type" configure-examples-plain \
  cmake -S "$ROOT/examples" -B "$WORK/examples_plain" -G Ninja -DCMAKE_PREFIX_PATH="$PREFIX" "$NO_QT" "${WARNINGS[@]}"
quiet "configuring examples/relmo" configure-relmo \
  cmake -S "$ROOT/examples/relmo" -B "$WORK/relmo" -G "Ninja Multi-Config" \
  -DCMAKE_CONFIGURATION_TYPES="Release;Debug" -DCMAKE_PREFIX_PATH="$PREFIX" "${WARNINGS[@]}" \
  -DCMAKE_EXE_LINKER_FLAGS="-Wl,--as-needed"
CMAKE_BUILT=()
for config in Release Debug RelWithDebInfo; do
  quiet "building examples/ ($config)" "build-examples-$config" cmake --build "$WORK/examples" --config "$config"
  library=zorv_sdk
  if [ "$config" = Debug ]; then library=zorv_sdkd; fi
  for program in joint_move_c joint_move_cpp; do
    links "$WORK/examples/$config/$program" "$library"
    CMAKE_BUILT+=("$WORK/examples/$config/$program")
  done
done
quiet "building examples/ without a build type" build-examples-plain cmake --build "$WORK/examples_plain"
links "$WORK/examples_plain/joint_move_c" zorv_sdk
CMAKE_BUILT+=("$WORK/examples_plain/joint_move_c")
RELMO_BUILT=()
for config in Release Debug; do
  quiet "building examples/relmo ($config)" "build-relmo-$config" cmake --build "$WORK/relmo" --config "$config"
  relmo=relmo
  if [ "$config" = Debug ]; then relmo=relmod; fi
  links "$WORK/relmo/$config/power_cycle" "$relmo"
  RELMO_BUILT+=("$WORK/relmo/$config/power_cycle")
done

# --- The fake controller with the shipped scenario ----------------------------------
# Its ports are fixed, so it gets a loopback address of its own; another is
# tried when that one is taken.
for attempt in 1 2 3 4 5; do
  ADDRESS="127.38.$((RANDOM % 250)).$((RANDOM % 250 + 1))"
  sed "s/\"address\": \"127\.0\.11\.1\"/\"address\": \"$ADDRESS\"/" "$SCENARIO" > "$WORK/scenario.json"
  grep -q "\"$ADDRESS\"" "$WORK/scenario.json" || fail "the shipped scenario no longer has its address 127.0.11.1"
  exec {FAKE_OUT}< <(exec "$FAKE" "$WORK/scenario.json" 2> "$WORK/fake.log")
  FAKE_PID=$!
  if read -r -t 10 -u "$FAKE_OUT" listening && [ "$listening" = "controller: $ADDRESS base port 30000" ]; then
    break
  fi
  kill "$FAKE_PID" 2>/dev/null || true
  wait "$FAKE_PID" 2>/dev/null || true
  FAKE_PID=""
done
[ -n "$FAKE_PID" ] || { cat "$WORK/fake.log" >&2; fail "the fake controller did not start"; }

# Runs a program; its standard output must be exactly the expected text.
expect() {
  local expected="$1" out
  shift
  if ! out="$("$@" 2> "$WORK/run.log")"; then
    echo "$out" >&2
    cat "$WORK/run.log" >&2
    fail "$* failed"
  fi
  if [ "$out" != "$expected" ]; then
    printf 'expected:\n%s\ngot:\n%s\n' "$expected" "$out" >&2
    cat "$WORK/run.log" >&2
    fail "unexpected output of $*"
  fi
}

# Each joint move takes the last joint 0.1 rad further, and the next
# program reads where the one before left it.
moves=0
joint_move() {
  local last
  last="$(awk -v n="$moves" 'BEGIN { printf "%g", n * 0.1 }')"
  expect "$(printf 'rob1 joints: 0 0 0 0 0 %s\nmoveJoint: 0' "$last")" "$@" "$ADDRESS" 30004
  moves=$((moves + 1))
}
for program in "${PKG_BUILT[@]}"; do
  LD_LIBRARY_PATH="$LIBDIR" joint_move "$program"
done
for program in "${CMAKE_BUILT[@]}"; do
  joint_move "$program"
done
for program in "${RELMO_BUILT[@]}"; do
  expect "$(printf 'rob1: zr5 B0, 6 joints\npowered on: Idle\npowered off: PowerOff')" "$program" "$ADDRESS"
done

# A host name: the joint moves look it up (nothing listens on port 1), the
# relmo program asks for an address.
for program in "$WORK/examples/Release/joint_move_c" "$WORK/examples/Release/joint_move_cpp"; do
  if "$program" localhost 1 > "$WORK/run.log" 2>&1 || ! grep -q "Connect to 127.0.0.1:1 FAILED" "$WORK/run.log"; then
    cat "$WORK/run.log" >&2
    fail "$program did not look up localhost"
  fi
done
status=0
"${RELMO_BUILT[0]}" localhost > "$WORK/run.log" 2>&1 || status=$?
if [ "$status" != 2 ] || ! grep -q "give the controller's IPv4 address" "$WORK/run.log"; then
  cat "$WORK/run.log" >&2
  fail "${RELMO_BUILT[0]} did not ask for an address"
fi
echo "examples: built against the installed SDK (Release and Debug, moved) and ran"
