#!/bin/sh
# What the Windows build needs besides the cross compiler, fetched through the
# machine's own package manager into DEPS (an argument; build-windows.sh passes
# BUILD_DIR/deps) and kept there between runs:
#   DEPS/apt/           a private apt state whose deb-src entries are derived at run
#                       time from the machine's own apt sources (same archive)
#   DEPS/boost/         the Boost 1.81 headers (header-only Boost.Regex), unpacked, not installed
#   DEPS/curl/          a static libcurl built from Debian's curl source against
#                       Windows' own TLS (Schannel) and MinGW's zlib
#   DEPS/httplib/       cpp-httplib's header-only form from Debian's source of the
#                       same version (Debian's package ships it split, with a Linux library)
#   DEPS/include/       header-only libraries as links, so that the cross compiler
#                       never sees the machine's own /usr/include
set -eu
DEPS="$1"
HOST=x86_64-w64-mingw32
mkdir -p "$DEPS"
DEPS="$(cd "$DEPS" && pwd)"

# Every active deb entry and its deb-src twin, in one-line and deb822 form.
derive_sources() {
  out="$DEPS/apt/etc/sources.list.d"
  mkdir -p "$out"
  rm -f "$out"/*
  : >"$out/derived.list"
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^[[:space:]]*deb[[:space:]]\(.*\)/deb \1\ndeb-src \1/p' /etc/apt/sources.list >>"$out/derived.list"
  fi
  for f in /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]\(.*\)/deb \1\ndeb-src \1/p' "$f" >>"$out/derived.list"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed 's/^Types:.*/Types: deb deb-src/' "$f" >"$out/$(basename "$f")"
  done
}

private_apt() {
  apt-get -q -o Dir::Etc::SourceList="$DEPS/apt/etc/sources.list.d/derived.list" \
    -o Dir::Etc::SourceParts="$DEPS/apt/etc/sources.list.d" \
    -o Dir::State="$DEPS/apt/state" -o Dir::Cache="$DEPS/apt/cache" \
    -o Debug::NoLocking=1 -o APT::Sandbox::User=root "$@"
}

if [ ! -f "$DEPS/apt/updated" ]; then
  derive_sources
  mkdir -p "$DEPS/apt/state/lists/partial" "$DEPS/apt/cache/archives/partial"
  private_apt update
  touch "$DEPS/apt/updated"
fi

# Boost 1.81 headers: Boost.Regex is header-only from 1.76 on.
if [ ! -d "$DEPS/boost/usr/include/boost" ]; then
  rm -rf "$DEPS/boost" && mkdir -p "$DEPS/boost"
  (cd "$DEPS/boost" && private_apt download libboost1.81-dev && dpkg-deb -x libboost1.81-dev_*.deb .)
fi

# libcurl, static, Schannel: the transfer code stays the same on both systems.
# Every protocol of Debian's own build stays in, so that a redirect to any
# other scheme is refused by the transfer code's allowed list alike on both.
curl_options="--host=$HOST --disable-shared --enable-static --with-schannel --with-zlib=/usr/$HOST
  --without-libpsl --without-brotli --without-zstd --without-libidn2 --without-nghttp2
  --without-librtmp --without-libssh2 --disable-manual --enable-ipv6 --enable-threaded-resolver"
if [ ! -f "$DEPS/curl/lib/libcurl.a" ] || [ "$(cat "$DEPS/curl/options" 2>/dev/null)" != "$curl_options" ]; then
  rm -rf "$DEPS/curl-src" "$DEPS/curl"
  mkdir -p "$DEPS/curl-src"
  started=$(date +%s)
  (cd "$DEPS/curl-src" && private_apt source --download-only curl &&
    dpkg-source --no-check -x curl_*.dsc source)
  # shellcheck disable=SC2086 # the options are words
  (cd "$DEPS/curl-src/source" &&
    ./configure $curl_options --prefix="$DEPS/curl" CFLAGS=-O2 >configure.log &&
    make -j"$(nproc)" -C lib >make.log && make -C lib install >/dev/null &&
    make -C include install >/dev/null)
  printf '%s' "$curl_options" >"$DEPS/curl/options"
  echo "libcurl for Windows built in $(($(date +%s) - started)) s"
  rm -rf "$DEPS/curl-src"
fi

# cpp-httplib, header-only (the loopback servers of the demo and the tests).
if [ ! -f "$DEPS/httplib/httplib.h" ]; then
  rm -rf "$DEPS/httplib-src" "$DEPS/httplib"
  mkdir -p "$DEPS/httplib-src" "$DEPS/httplib"
  (cd "$DEPS/httplib-src" && private_apt source --download-only cpp-httplib &&
    dpkg-source --no-check -x cpp-httplib_*.dsc source &&
    cp source/httplib.h "$DEPS/httplib/httplib.h")
  rm -rf "$DEPS/httplib-src"
fi

# Header-only libraries, seen through links only.
mkdir -p "$DEPS/include"
ln -sfn /usr/include/nlohmann "$DEPS/include/nlohmann"
ln -sfn "$DEPS/httplib/httplib.h" "$DEPS/include/httplib.h"
ln -sfn "$DEPS/boost/usr/include/boost" "$DEPS/include/boost"
