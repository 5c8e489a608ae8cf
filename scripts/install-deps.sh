#!/bin/sh
# Installs the Debian packages the build and the tests need, only when missing.
# Runs as root, or through sudo when not root. fonts-wqy-microhei (about 5 MB)
# gives the desktop program's Chinese captions their glyphs.
set -eu

PACKAGES="build-essential cmake pkg-config git
libcurl4-openssl-dev libboost-regex-dev libssl-dev libcpp-httplib-dev nlohmann-json3-dev
googletest libgtest-dev libgmock-dev libbenchmark-dev
qt6-base-dev qt6-base-dev-tools libgl-dev
fp-utils xvfb xauth curl dpkg-dev
fonts-wqy-microhei
clang-14 libclang-rt-14-dev clang-format-14
chromium python3"

# shellcheck disable=SC2086 # the list is split into package names on purpose
exec "$(dirname "$0")/install-packages.sh" $PACKAGES
