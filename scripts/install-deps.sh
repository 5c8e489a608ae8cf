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
DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends $missing
