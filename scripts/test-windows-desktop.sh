#!/bin/sh
# The Windows desktop program under Wine on a private Xvfb display:
#   1. an end-to-end batch: addresses of a loopback picture server typed into
#      the address box, "立即下载" clicked, "全部下载完毕" awaited, the files
#      checked byte for byte, a screenshot saved;
#   2. the single-instance guard: a second start brings the hidden first
#      window forward, says so and ends;
#   3. at 150 %: the window and its fonts are laid out for the larger scale;
#   4. the installer: a silent install into a temporary folder and the
#      uninstaller (when dist/qinghe-taotu-setup.exe exists).
#
#   ./scripts/test-windows-desktop.sh
#
# Expects scripts/test-windows.sh's builds (BUILD_DIR, default build-windows,
# built with --tests, and BUILD_DIR/linux-side); scripts/test-windows.sh runs
# this script last. Screenshots go to BUILD_DIR/desktop-test/shots/ (window.png
# is the finished batch, as docs/windows-main-window.png shows it).
#
# Chinese captions need a CJK font in Wine: the FontLink entries below are
# made in the test prefix only, never by the shipped program.
set -eu
cd "$(dirname "$0")/.."
root="$(pwd)"
BUILD_DIR="${BUILD_DIR:-build-windows}"
build="$root/$BUILD_DIR"
program="$build/src/win/qinghe-taotu.exe"
probe="$build/tests/win/window_probe.exe"
server="$build/linux-side/tests/win/picture_server"
work="$build/desktop-test"

if [ ! -x "$server" ]; then
  cmake --build "$build/linux-side" --target picture_server >/dev/null
fi
for f in "$program" "$probe" "$server"; do
  [ -f "$f" ] || { echo "missing: $f (run scripts/test-windows.sh first)"; exit 1; }
done

# The same private, quiet Wine as scripts/test-windows.sh.
wine_root="$build/wine"
mkdir -p "$wine_root/home" "$wine_root/tmp"
export WINEPREFIX="$wine_root/prefix" WINEARCH=win64 HOME="$wine_root/home" TMPDIR="$wine_root/tmp"
export XDG_RUNTIME_DIR="$wine_root/tmp" XDG_CACHE_HOME="$wine_root/home/.cache"
export XDG_CONFIG_HOME="$wine_root/home/.config" XDG_DATA_HOME="$wine_root/home/.local/share"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Chinese arguments reach the Windows programs intact only from a UTF-8 locale.
export LANG=C.UTF-8 LC_ALL=C.UTF-8

rm -rf "$work"
mkdir -p "$work/pictures" "$work/save" "$work/shots"

xvfb_pid=""
server_pid=""
first_pid=""
finish() {
  for p in $first_pid $server_pid; do kill "$p" 2>/dev/null || true; done
  wineserver -k 2>/dev/null || true
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
}
trap finish EXIT INT TERM

# A display of our own: the first free number from 90 on.
display=90
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do
  display=$((display + 1))
done
Xvfb ":$display" -screen 0 1920x1200x24 -nolock -nolisten tcp -nolisten unix >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

wine cmd /c exit </dev/null >/dev/null 2>&1
font_link='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink'
for face in Tahoma "MS Shell Dlg" "MS Shell Dlg 2" "Segoe UI" "Microsoft Sans Serif"; do
  wine reg add "$font_link" /v "$face" /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f \
    >/dev/null 2>&1
done
wineserver -w 2>/dev/null || true
wine cmd /c exit </dev/null >/dev/null 2>&1

stamp() { echo "$(date +%T) $*"; }
fail() { echo "FAIL: $*"; import -window root "$work/shots/failure.png" 2>/dev/null || true; exit 1; }
# probe prints what the window probe says; check only tells by its status.
probe() { wine "$probe" "$@" </dev/null 2>/dev/null | tr -d '\r'; }
check() { wine "$probe" "$@" </dev/null >/dev/null 2>&1; }

# --- 1. a batch from the window ---------------------------------------------
# Three small pictures of our own (a JPEG, a PNG, a GIF), served on 127.0.0.1.
convert -size 40x30 gradient:'#2e8b57-#e8f5e9' "$work/pictures/a.jpg"
convert -size 24x24 xc:'#a5d6a7' -fill '#2e8b57' -draw 'circle 12,12 12,4' "$work/pictures/b.png"
convert -size 16x16 xc:'#2e8b57' "$work/pictures/c.gif"
"$server" "$work/pictures" >"$work/server.port" 2>/dev/null &
server_pid=$!
for _ in $(seq 50); do [ -s "$work/server.port" ] && break; sleep 0.1; done
port="$(head -n 1 "$work/server.port")"
[ -n "$port" ] || fail "the picture server did not start"

# The program offers its current folder as the save folder.
(cd "$work/save" && exec wine "$program" </dev/null >/dev/null 2>&1) &
first_pid=$!
check wait-window 60 || fail "the window did not appear"
stamp "the window is up"
sleep 1
import -window root "$work/shots/start.png"

click() {
  xy="$(probe center "$1")"
  [ -n "$xy" ] || fail "no control $1"
  # shellcheck disable=SC2086
  xdotool mousemove $xy click 1
}
click address
sleep 0.3
for name in a.jpg b.png c.gif; do
  xdotool type --delay 5 "http://127.0.0.1:$port/$name"
  xdotool key Return
done
sleep 0.3
click start
stamp "the batch runs"
check wait-text status "全部下载完毕" 120 || fail "the batch did not finish: $(probe text status)"
sleep 0.5
import -window root "$work/shots/batch-finished.png"
# The window alone, for docs/windows-main-window.png.
convert "$work/shots/batch-finished.png" -crop "$(probe client-area)" +repage "$work/shots/window.png"

# Every picture is in the save folder, byte for byte.
for name in a.jpg b.png c.gif; do
  saved="$(find "$work/save" -type f -name "$name" | head -n 1)"
  [ -n "$saved" ] || fail "$name was not saved"
  cmp -s "$saved" "$work/pictures/$name" || fail "$saved differs from $name"
done
stamp "PASS: a batch from the window saved every picture"

# A click on the tips panel writes the help file into the per-user folder and
# opens it with the system's viewer.
help_file="$(find "$WINEPREFIX/drive_c/users" -path '*AppData/Roaming/qinghe-taotu' -type d | head -n 1)/pvtk7_help.chm"
rm -f "$help_file"
click tips
for _ in $(seq 100); do [ -s "$help_file" ] && break; sleep 0.1; done
sleep 0.5
cmp -s "$help_file" "$build/src/win/help/pvtk7_help.chm" || fail "the help file was not written whole"
# The system's help viewer came up over the window; it goes again.
check close-window "class:HH Parent" 30 || fail "the help viewer did not open"
stamp "PASS: the tips panel writes and opens the help file"

# "整店宝贝下载" opens the shop link window as a modal window; closed, it gives
# the main window back.
click shop
sleep 0.5
check enabled && fail "the main window takes input while the shop link window is open"
import -window root "$work/shots/shop-links.png"
check close-window "批量获取宝贝链接" 30 || fail "the shop link window did not open"
for _ in $(seq 50); do check enabled && break; sleep 0.1; done
check enabled || fail "the main window stayed disabled after the shop link window closed"
stamp "PASS: the shop link window opens modally and closes"

# The address box's own menu opens on a right click (its entries are checked
# where the system lets the probe read them).
# shellcheck disable=SC2046
xdotool mousemove $(probe center address) click 3
menu="$(probe menu 30)" || fail "the address box's menu did not open"
xdotool key Escape
case "$menu" in
  "" | *"|-|停止下载(off)|重试失败的地址(off)") ;;
  *) fail "the address box's menu is $menu" ;;
esac
stamp "PASS: the address box's menu opens"

# --- 2. one copy at a time ----------------------------------------------------
check hide
check visible && fail "the window did not hide"
(cd "$work/save" && wine "$program" </dev/null >/dev/null 2>&1; echo $? >"$work/second.status") &
second=$!
check dismiss "青禾提醒您：" 60 || fail "the second copy showed no message"
for _ in $(seq 100); do [ -s "$work/second.status" ] && break; sleep 0.1; done
wait "$second" 2>/dev/null || true
[ "$(cat "$work/second.status" 2>/dev/null)" = 0 ] || fail "the second copy did not end"
check visible || fail "the first window did not come forward"
stamp "PASS: a second start brings the first window forward and ends"

# The popup menu from a right click on the window; its last entry "关闭程序"
# ends the program.
# shellcheck disable=SC2046
xdotool mousemove $(probe center status) click 3
menu="$(probe menu 30)" || fail "the popup menu did not open"
case "$menu" in
  "" | "打开作者淘宝店|收藏作者淘宝店|收藏客服淘宝店|-|打开官方网站|下载新版本|-|使用帮助|关闭程序") ;;
  *) fail "the popup menu is $menu" ;;
esac
xdotool key Up Return
for _ in $(seq 100); do kill -0 "$first_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$first_pid" 2>/dev/null && fail "the menu's 关闭程序 did not end the program"
first_pid=""
stamp "PASS: the popup menu opens and its 关闭程序 ends the program"

# --- 3. at 150 % -------------------------------------------------------------
# Per-monitor DPI awareness: at 144 dots per inch the window and its controls
# are laid out half as large again (1068 x 648 becomes 1602 x 972), with
# fonts of that size, instead of a blurred 96-dpi bitmap.
desktop_key='HKCU\Control Panel\Desktop'
wine reg add "$desktop_key" /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
wineserver -k 2>/dev/null || true
(cd "$work/save" && exec wine "$program" </dev/null >/dev/null 2>&1) &
first_pid=$!
check wait-window 60 || fail "the window did not appear at 150 %"
area="$(probe client-area)"
sleep 0.5
convert x:root -crop "$area" +repage "$work/shots/window-150.png" 2>/dev/null ||
  import -window root "$work/shots/window-150.png"
check close
for _ in $(seq 100); do kill -0 "$first_pid" 2>/dev/null || break; sleep 0.1; done
first_pid=""
wine reg delete "$desktop_key" /v LogPixels /f >/dev/null 2>&1
wineserver -k 2>/dev/null || true
case "$area" in
  1602x972+*) stamp "PASS: at 150 % the window is laid out at 1602 x 972" ;;
  *) fail "at 150 % the client area is $area, not 1602x972" ;;
esac

# --- 4. the installer -----------------------------------------------------------
setup="$root/dist/qinghe-taotu-setup.exe"
if [ -f "$setup" ]; then
  target="$work/installed"
  target_windows="$(winepath -w "$target")"
  wine "$setup" /S "/D=$target_windows" </dev/null >/dev/null 2>&1
  wineserver -w 2>/dev/null || true
  for f in qinghe-taotu.exe qinghe-taotu-cli.exe pvtk7_help.chm uninstall.exe; do
    [ -f "$target/$f" ] || fail "the installer did not install $f"
  done
  shortcuts() {
    for user in "$WINEPREFIX/drive_c/users/"*; do
      for link in "$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/青禾淘图/青禾淘图.lnk" \
        "$user/Desktop/青禾淘图.lnk"; do
        [ -e "$link" ] && echo "$link"
      done
    done
    true
  }
  [ "$(shortcuts | wc -l)" -eq 2 ] || fail "the installer made no Start menu and desktop shortcuts"
  mkdir -p "$target/pictures-of-the-user"
  echo keep >"$target/pictures-of-the-user/a.jpg"
  # The uninstaller copies itself away and runs from there; wait for it.
  wine "$target/uninstall.exe" /S </dev/null >/dev/null 2>&1
  wineserver -w 2>/dev/null || true
  [ "$(shortcuts | wc -l)" -eq 0 ] || fail "the uninstaller left shortcuts"
  for f in qinghe-taotu.exe qinghe-taotu-cli.exe pvtk7_help.chm uninstall.exe; do
    [ ! -e "$target/$f" ] || fail "the uninstaller left $f"
  done
  [ -f "$target/pictures-of-the-user/a.jpg" ] || fail "the uninstaller removed the user's pictures"
  stamp "PASS: the installer installs silently and the uninstaller keeps the user's pictures"
else
  echo "SKIP: no dist/qinghe-taotu-setup.exe (scripts/package-windows.sh makes it)"
fi
