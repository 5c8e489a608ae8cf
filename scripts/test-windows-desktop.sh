#!/bin/sh
# The Windows desktop program under Wine on a private Xvfb display:
#   1. an end-to-end batch: addresses of a loopback picture server typed into
#      the address box, "立即下载" clicked, "全部下载完毕" awaited, the files
#      checked byte for byte, a screenshot saved;
#   2. the browser extension's way in: the Windows bridge, fed the browser's
#      framed messages, hands a rendered Taobao page and a shop's address list
#      to the running window through its pipe; the page is harvested (files
#      checked), the list fills the address box; the popup menu's "浏览器助手"
#      opens the help viewer and "导入浏览器Cookie文件" takes a cookies.txt;
#   3. the single-instance guard: a second start brings the hidden first
#      window forward, says so and ends;
#   4. at 150 %: the window and its fonts are laid out for the larger scale;
#   5. the installer: a silent install into a temporary folder, with the
#      browsers' registry keys for the bridge; the installed bridge starts
#      the installed program to hand it a list; and the uninstaller (when
#      dist/qinghe-taotu-setup.exe exists).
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
bridge="$build/src/bridge/qinghe-taotu-bridge.exe"
messages="$root/tests/win/bridge_messages.py"
server="$build/linux-side/tests/win/picture_server"
work="$build/desktop-test"

if [ ! -x "$server" ]; then
  cmake --build "$build/linux-side" --target picture_server >/dev/null
fi
for f in "$program" "$probe" "$server" "$bridge"; do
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
# The pictures of the item page the browser hands over, on the same server
# under their marketplace hosts.
routes=""
for host in $(python3 "$messages" pictures "$work/pictures"); do
  routes="$routes $host:80:127.0.0.1:$port"
done

# The program offers its current folder as the save folder.
(cd "$work/save" && QINGHE_CONNECT_TO="$routes" exec wine "$program" </dev/null >/dev/null 2>&1) &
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
# The shop link window just closed: after a moment for the system to give the
# main window the foreground back, a left click gives it the input.
sleep 1
# shellcheck disable=SC2046
xdotool mousemove $(probe center address) click 1 sleep 1 click 3
check menu 30 || fail "the address box's menu did not open"
menu="$(probe menu 5)"
xdotool key Escape
case "$menu" in
  "" | *"|-|停止下载(off)|重试失败的地址(off)") ;;
  *) fail "the address box's menu is $menu" ;;
esac
stamp "PASS: the address box's menu opens"

# --- 2. the browser bridge ------------------------------------------------------
# As a browser starts the host: the extension's origin as the one argument,
# framed JSON on standard input, framed JSON replies on standard output.
origin="chrome-extension://$(cat "$root/browser/extension_id.txt")/"
ask_bridge() {
  python3 "$messages" "$1" | wine "$bridge" "$origin" 2>/dev/null | python3 "$messages" reply
}
reply="$(ask_bridge ping)"
case "$reply" in *'"program":true'* | *'"program": true'*) ;; *) fail "the bridge's ping found no program: $reply" ;; esac
reply="$(ask_bridge page)"
case "$reply" in *'"ok":true'* | *'"ok": true'*) ;; *) fail "the bridge refused the page: $reply" ;; esac
check wait-text status "（1/1）全部下载完毕" 120 || fail "the handed-over page was not harvested: $(probe text status)"
case "$(probe text address)" in
  *browser-pages*taobao-800000600601.html*) ;;
  *) fail "the address box does not name the saved page: $(probe text address)" ;;
esac
problem="$(python3 "$messages" check "$work/save")" || fail "the handed-over page: $problem"
stamp "PASS: a page the bridge hands over is harvested with every picture"

reply="$(ask_bridge list)"
case "$reply" in *'"count":3'* | *'"count": 3'*) ;; *) fail "the bridge refused the list: $reply" ;; esac
expected="$(python3 "$messages" expect list)"
for _ in $(seq 50); do
  [ "$(probe text address)" = "$expected" ] && break
  sleep 0.1
done
[ "$(probe text address)" = "$expected" ] || fail "the address box is not the list: $(probe text address)"
stamp "PASS: an address list the bridge hands over fills the address box"

# The popup menu's browser entries, counted from its end ("关闭程序" is last).
popup_entry() {
  # A left click first gives the window the keyboard back (a viewer that
  # was just closed may have held it).
  # shellcheck disable=SC2046
  xdotool mousemove $(probe center status) click 1 sleep 1 click 3
  check menu 30 || fail "the popup menu did not open"
  for _ in $(seq "$1"); do xdotool key Up; done
  xdotool key Return
}
browser_help="$(find "$WINEPREFIX/drive_c/users" -path '*AppData/Roaming/qinghe-taotu' -type d | head -n 1)/浏览器助手/pvtk7_help.chm"
popup_entry 3
for _ in $(seq 100); do [ -s "$browser_help" ] && break; sleep 0.1; done
cmp -s "$browser_help" "$build/src/win/help/pvtk7_help.chm" || fail "浏览器助手 did not write the help file"
check close-window "class:HH Parent" 30 || fail "浏览器助手 opened no help viewer"
# The viewer is a window of the program's own; a menu opened while it is
# still going away closes again at once.
sleep 1
stamp "PASS: 浏览器助手 writes the help file and opens the viewer"

# A cookies.txt of two cookies, typed into the file picker by its path.
printf '# Netscape HTTP Cookie File\n.taobao.com\tTRUE\t/\tTRUE\t0\tcookie2\tqh1\nitem.taobao.com\tFALSE\t/\tFALSE\t0\t_tb_token_\tqh2\n' \
  >"$work/cookies.txt"
popup_entry 2
sleep 2
xdotool type --delay 5 "$(winepath -w "$work/cookies.txt")"
xdotool key Return
taken="$(probe dismiss "信息：" 30)"
case "$taken" in
  "已导入2个Cookie，本次运行获取页面时使用。") ;;
  *) fail "导入浏览器Cookie文件 said: $taken" ;;
esac
stamp "PASS: 导入浏览器Cookie文件 takes the cookies of a cookies.txt"

# --- 3. one copy at a time ----------------------------------------------------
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
xdotool mousemove $(probe center status) click 1 sleep 1 click 3
check menu 30 || fail "the popup menu did not open"
menu="$(probe menu 5)"
case "$menu" in
  "" | "打开作者淘宝店|收藏作者淘宝店|收藏客服淘宝店|-|打开官方网站|下载新版本|-|使用帮助|浏览器助手|导入浏览器Cookie文件|关闭程序") ;;
  *) fail "the popup menu is $menu" ;;
esac
xdotool key Up Return
for _ in $(seq 100); do kill -0 "$first_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$first_pid" 2>/dev/null && fail "the menu's 关闭程序 did not end the program"
first_pid=""
stamp "PASS: the popup menu opens and its 关闭程序 ends the program"

# --- 4. at 150 % -------------------------------------------------------------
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

# --- 5. the installer -----------------------------------------------------------
setup="$root/dist/qinghe-taotu-setup.exe"
if [ -f "$setup" ]; then
  target="$work/installed"
  target_windows="$(winepath -w "$target")"
  wine "$setup" /S "/D=$target_windows" </dev/null >/dev/null 2>&1
  wineserver -w 2>/dev/null || true
  installed="qinghe-taotu.exe qinghe-taotu-cli.exe qinghe-taotu-bridge.exe qinghe.taotu_bridge.json
    pvtk7_help.chm browser/manifest.json browser/service_worker.js uninstall.exe"
  for f in $installed; do
    [ -f "$target/$f" ] || fail "the installer did not install $f"
  done
  # Each browser finds the bridge through its key's default value: the
  # manifest beside the programs, whose relative path names the bridge.
  manifest_windows="$target_windows\\qinghe.taotu_bridge.json"
  host_keys="Google\\Chrome Microsoft\\Edge Chromium"
  for browser in $host_keys; do
    key="HKCU\\Software\\$browser\\NativeMessagingHosts\\qinghe.taotu_bridge"
    value="$(wine reg query "$key" /ve 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_SZ[[:space:]]*//p')"
    [ "$value" = "$manifest_windows" ] || fail "$key names \"$value\", not the installed manifest"
  done
  python3 - "$target/qinghe.taotu_bridge.json" "$(cat "$root/browser/extension_id.txt")" <<'PY' ||
import json, sys
m = json.load(open(sys.argv[1], encoding="utf-8"))
sys.exit(0 if m["name"] == "qinghe.taotu_bridge" and m["path"] == "qinghe-taotu-bridge.exe"
         and m["type"] == "stdio"
         and m["allowed_origins"] == ["chrome-extension://%s/" % sys.argv[2]] else 1)
PY
    fail "the installed host manifest is not the bridge's"
  # The installed bridge starts the installed program when none runs and
  # hands it the list once it listens.
  reply="$(python3 "$messages" list | wine "$target/qinghe-taotu-bridge.exe" "$origin" 2>/dev/null |
    python3 "$messages" reply)"
  case "$reply" in *'"count":3'* | *'"count": 3'*) ;; *) fail "the installed bridge found no program: $reply" ;; esac
  check wait-window 60 || fail "the installed bridge did not start the program"
  [ "$(probe text address)" = "$expected" ] || fail "the started program's address box is not the list"
  check close
  for _ in $(seq 100); do check wait-window 0 || break; sleep 0.1; done
  wineserver -w 2>/dev/null || true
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
  for f in $installed browser; do
    [ ! -e "$target/$f" ] || fail "the uninstaller left $f"
  done
  for browser in $host_keys; do
    key="HKCU\\Software\\$browser\\NativeMessagingHosts\\qinghe.taotu_bridge"
    wine reg query "$key" >/dev/null 2>&1 && fail "the uninstaller left $key"
  done
  [ -f "$target/pictures-of-the-user/a.jpg" ] || fail "the uninstaller removed the user's pictures"
  stamp "PASS: the installer installs silently, registers the bridge with the browsers (whose installed copy starts the installed program), and the uninstaller keeps the user's pictures"
else
  echo "SKIP: no dist/qinghe-taotu-setup.exe (scripts/package-windows.sh makes it)"
fi
