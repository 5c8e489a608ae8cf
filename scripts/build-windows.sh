#!/bin/sh
# Cross-builds the Windows programs on Debian with MinGW-w64 (cmake/mingw-w64.cmake).
#
#   ./scripts/build-windows.sh [--tests] [cmake arguments...]
#
#   BUILD_DIR      the build folder (default: build-windows); what it makes:
#                    BUILD_DIR/src/cli/qinghe-taotu-cli.exe   the headless runner, static
#                                                             (needs only Windows' own DLLs)
#                    BUILD_DIR/deps/   the Boost headers, the libcurl build and a private
#                                      apt state (scripts/windows-deps.sh), kept between runs
#   BUILD_TARGETS  the targets to build (default: all of them)
#   --tests        also build the test programs (scripts/test-windows.sh passes it)
#
# Installs what is missing first (as root, or through sudo).
set -eu
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build-windows}"
tests=OFF
if [ "${1:-}" = "--tests" ]; then
  tests=ON
  shift
fi

./scripts/install-windows-deps.sh
./scripts/windows-deps.sh "$BUILD_DIR/deps"

launcher=""
if command -v ccache >/dev/null 2>&1; then
  launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"
fi
cmake -S . -B "$BUILD_DIR" -DCMAKE_TOOLCHAIN_FILE="$(pwd)/cmake/mingw-w64.cmake" \
  -DQINGHE_WINDOWS_DEPS="$(cd "$BUILD_DIR/deps" && pwd)" \
  -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" -DQINGHE_BUILD_TESTS=$tests $launcher "$@"
if [ -n "${BUILD_TARGETS:-}" ]; then
  cmake --build "$BUILD_DIR" -j"$(nproc)" --target $BUILD_TARGETS
else
  cmake --build "$BUILD_DIR" -j"$(nproc)"
fi
