#!/bin/sh
# Cross-builds the core test programs for Windows and runs them through CTest
# under Wine, then the Windows demo against the Linux one.
#
#   ./scripts/test-windows.sh [ctest arguments...]
#
#   BUILD_DIR             the Windows build folder (default: build-windows, as
#                         scripts/build-windows.sh); inside it:
#     wine/               Wine's prefix, home and temporary folder (nothing of
#                         Wine goes outside the build folder)
#     linux-side/         a small Linux build of the Linux runner and of the
#                         https front service the Windows tests use
#
# Installs what is missing first (as root, or through sudo).
set -eu
cd "$(dirname "$0")/.."
root="$(pwd)"
BUILD_DIR="${BUILD_DIR:-build-windows}"

./scripts/install-deps.sh
./scripts/install-windows-deps.sh

# The Linux side: the runner the demo is compared with, and the https fronts
# (the Windows test programs have no TLS server library of their own).
linux_side="$BUILD_DIR/linux-side"
launcher=""
if command -v ccache >/dev/null 2>&1; then
  launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
fi
cmake -S . -B "$linux_side" -DCMAKE_BUILD_TYPE=Release -DQINGHE_BUILD_GUI=OFF \
  -DQINGHE_BUILD_BENCH=OFF -DQINGHE_BUILD_TESTS=ON $launcher >/dev/null
cmake --build "$linux_side" -j"$(nproc)" --target qinghe-taotu-cli tls_front_service picture_server

./scripts/build-windows.sh --tests -DQINGHE_LINUX_CLI="$root/$linux_side/src/cli/qinghe-taotu-cli"

# A private, quiet Wine.
wine_root="$root/$BUILD_DIR/wine"
mkdir -p "$wine_root/home" "$wine_root/tmp"
export WINEPREFIX="$wine_root/prefix" WINEARCH=win64 HOME="$wine_root/home" TMPDIR="$wine_root/tmp"
export XDG_RUNTIME_DIR="$wine_root/tmp" XDG_CACHE_HOME="$wine_root/home/.cache"
export XDG_CONFIG_HOME="$wine_root/home/.config" XDG_DATA_HOME="$wine_root/home/.local/share"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

service_pid=""
finish() {
  if [ -n "$service_pid" ]; then kill "$service_pid" 2>/dev/null || true; fi
  wineserver -k 2>/dev/null || true
}
trap finish EXIT INT TERM

# Start the wineserver and its services before CTest does: started by a test,
# they would hold CTest's output pipe open and CTest would wait for ever.
wine cmd /c exit </dev/null >/dev/null 2>&1

rm -f "$wine_root/tls-service.port"
"$linux_side/tests/tls_front_service" 0 >"$wine_root/tls-service.port" 2>"$wine_root/tls-service.log" &
service_pid=$!
# It writes its port once it listens (a loaded machine may take a while).
waited=0
until [ -s "$wine_root/tls-service.port" ]; do
  if [ $waited -ge 300 ] || ! kill -0 "$service_pid" 2>/dev/null; then
    echo "the https front service did not start:" >&2
    cat "$wine_root/tls-service.log" >&2
    exit 1
  fi
  sleep 0.1
  waited=$((waited + 1))
done
QINGHE_TLS_FRONT_SERVICE="$(head -n 1 "$wine_root/tls-service.port")"
export QINGHE_TLS_FRONT_SERVICE

ctest --test-dir "$BUILD_DIR" --output-on-failure --no-tests=error --timeout 600 \
  -j"$(nproc)" "$@"

# The desktop program: its window under Xvfb, one copy at a time, and the
# installer (scripts/test-windows-desktop.sh; it shares this Wine).
wineserver -k 2>/dev/null || true
./scripts/package-windows.sh
BUILD_DIR="$BUILD_DIR" ./scripts/test-windows-desktop.sh
