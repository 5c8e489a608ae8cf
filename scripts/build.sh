#!/bin/sh
# Configures and builds into BUILD_DIR (default: build). Extra arguments go to cmake.
# A compiler cache is used when one is installed (it only speeds up rebuilds).
set -eu
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
launcher=""
if command -v ccache >/dev/null 2>&1; then
  launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
fi
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" $launcher "$@"
cmake --build "$BUILD_DIR" -j"$(nproc)"
