#!/bin/sh
# Packs the Windows programs into dist/:
#   dist/qinghe-taotu-setup.exe     the installer (NSIS, 64-bit, Simplified Chinese, per user)
#   dist/qinghe-taotu-windows.zip   the programs, the help file and the browser extension, to
#                                   run from any folder (the browsers find the extension's
#                                   host only through the installer's registry keys)
#
#   ./scripts/package-windows.sh
#
# Builds the programs first: in BUILD_DIR (default build-windows) as it is
# configured, or with scripts/build-windows.sh when it is not configured yet.
set -eu
cd "$(dirname "$0")/.."
root="$(pwd)"
BUILD_DIR="${BUILD_DIR:-build-windows}"
build="$root/$BUILD_DIR"

if [ -f "$build/CMakeCache.txt" ]; then
  cmake --build "$build" -j"$(nproc)" --target qinghe-taotu qinghe-taotu-cli \
    qinghe-taotu-bridge >/dev/null
else
  BUILD_TARGETS="qinghe-taotu qinghe-taotu-cli qinghe-taotu-bridge" ./scripts/build-windows.sh >/dev/null
fi

stage="$build/package"
rm -rf "$stage"
mkdir -p "$stage/qinghe-taotu" "$root/dist"
cp "$build/src/win/qinghe-taotu.exe" "$build/src/cli/qinghe-taotu-cli.exe" \
  "$build/src/bridge/qinghe-taotu-bridge.exe" "$build/src/bridge/qinghe.taotu_bridge.json" \
  "$build/src/win/help/pvtk7_help.chm" "$stage/qinghe-taotu/"
x86_64-w64-mingw32-strip "$stage/qinghe-taotu/qinghe-taotu.exe" "$stage/qinghe-taotu/qinghe-taotu-cli.exe" \
  "$stage/qinghe-taotu/qinghe-taotu-bridge.exe"
# The extension, to load unpacked from the install folder; the installer
# names each of its files, so that the uninstaller removes those and no other.
mkdir -p "$stage/qinghe-taotu/browser"
: >"$stage/browser-files.nsh"
for f in "$root"/browser/*; do
  [ -f "$f" ] || continue
  name="$(basename "$f")"
  cp "$f" "$stage/qinghe-taotu/browser/"
  printf '  ${Action} "${BROWSER_FROM}\\%s"\n' "$name" >>"$stage/browser-files.nsh"
done

makensis -V2 -INPUTCHARSET UTF8 -DSTAGE="$stage/qinghe-taotu" -DBROWSER_FILES="$stage/browser-files.nsh" \
  -DICON="$root/resources/icons/qinghe-taotu.ico" -DOUTFILE="$root/dist/qinghe-taotu-setup.exe" \
  "$root/resources/windows/qinghe-taotu.nsi"

rm -f "$root/dist/qinghe-taotu-windows.zip"
(cd "$stage" && cmake -E tar cf "$root/dist/qinghe-taotu-windows.zip" --format=zip qinghe-taotu)
ls -l "$root/dist/qinghe-taotu-setup.exe" "$root/dist/qinghe-taotu-windows.zip"
