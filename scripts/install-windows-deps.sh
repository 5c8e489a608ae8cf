#!/bin/sh
# Installs the Debian packages the Windows build and its tests under Wine
# need, only when missing. Runs as root, or through sudo when not root.
set -eu

PACKAGES="cmake make ca-certificates dpkg-dev
g++-mingw-w64-x86-64-posix libz-mingw-w64-dev
googletest nlohmann-json3-dev libcpp-httplib-dev
wine wine64 nsis"
# The desktop program's tests: a display, typing and clicking, screenshots and
# test pictures, a CJK font for Wine's captions, the help compiler.
PACKAGES="$PACKAGES xvfb x11-utils xdotool imagemagick fonts-wqy-microhei fp-utils"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

if [ -z "$missing" ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  SUDO=""
else
  SUDO="sudo"
fi
echo "Installing:$missing"
$SUDO apt-get -o DPkg::Lock::Timeout=900 update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=900 install -y -qq \
  --no-install-recommends $missing
