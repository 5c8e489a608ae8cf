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

# shellcheck disable=SC2086 # the list is split into package names on purpose
exec "$(dirname "$0")/install-packages.sh" $PACKAGES
