#!/bin/sh
# The demo harvested by the Windows runner under Wine gives the same files as
# the Linux runner: both trees compared byte for byte from the Linux side,
# apart from the date-time folder names and the CSV time stamps. The Windows
# run saves into a folder named with characters whose GBK second byte is
# 0x5C (運 DF 5C, 錦 E5 5C), which the Windows side must keep whole.
#   demo_trees_test.sh LINUX_CLI WINDOWS_CLI WORK_FOLDER
set -eu
linux_cli="$1"
windows_cli="$2"
work="$3"
rm -rf "$work"
mkdir -p "$work/linux" "$work/運錦"

"$linux_cli" --demo --save "$work/linux" >"$work/linux.log" 2>&1
wine "$windows_cli" --demo --save "Z:$work/運錦" >"$work/windows.log" 2>&1 </dev/null

# The trees with their date-time names (14 digits) made alike.
normalized_listing() {
  (cd "$1" && find . -mindepth 1 | LC_ALL=C sort | sed -E 's/[0-9]{9,14}/DATETIME/g')
}
normalized_listing "$work/linux" >"$work/linux.list"
normalized_listing "$work/運錦" >"$work/windows.list"
if ! cmp -s "$work/linux.list" "$work/windows.list"; then
  echo "the file trees differ:"
  diff "$work/linux.list" "$work/windows.list" || true
  exit 1
fi
if [ "$(grep -c . "$work/linux.list")" -lt 20 ]; then
  echo "the Linux demo tree is too small:"
  cat "$work/linux.list" "$work/linux.log"
  exit 1
fi
# Nothing was written beside the folder named 運錦 (a cut 運 would leave a
# folder named by its lead byte and put the batch elsewhere).
if [ "$(ls -A "$work" | LC_ALL=C sort | tr '\n' ' ')" != "linux linux.list linux.log windows.list windows.log 運錦 " ]; then
  echo "unexpected entries in $work:"
  ls -A "$work"
  exit 1
fi

linux_batch=$(find "$work/linux" -mindepth 1 -maxdepth 1 -type d)
windows_batch=$(find "$work/運錦" -mindepth 1 -maxdepth 1 -type d)
# The save folders as the description pages link them: the Linux path, and
# the Windows one ("file:///Z:/…/運錦/…", GBK, where 運 and 錦 end in 0x5C).
linux_save="file://$work/linux/"
windows_save="file:///Z:$work/$(printf '\337\134\345\134')/"
export linux_save windows_save

# A text file with its run's own parts made alike: the save folder in links,
# date-time names (9 to 14 digits) and time stamps ("2026-5-7 9:03:00").
normalized() {
  perl -0777 -pe 's/\Q$ENV{linux_save}\E/SAVE\//g; s/\Q$ENV{windows_save}\E/SAVE\//g;
    s/[0-9]{9,14}/DATETIME/g; s/[0-9]{4}-[0-9]{1,2}-[0-9]{1,2} [0-9]{1,2}:[0-9]{1,2}:[0-9]{1,2}/TIME/g' "$1"
}

failed=0
compared=0
(cd "$linux_batch" && find . -type f | LC_ALL=C sort) >"$work/files.list"
while IFS= read -r file; do
  # The date-time part of a name (at least 9 digits) as a pattern.
  nine_digits='[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]'
  windows_file="$windows_batch/$(printf '%s' "$file" | sed -E "s/[0-9]{9,14}/$nine_digits*/")"
  # shellcheck disable=SC2086 # a pattern
  set -- $windows_file
  windows_file="$1"
  case "$file" in
    *.csv | *.html | *.txt)
      normalized "$linux_batch/$file" >"$work/a" && normalized "$windows_file" >"$work/b" &&
        cmp -s "$work/a" "$work/b" || { echo "differs: $file"; failed=1; } ;;
    *)
      cmp -s "$linux_batch/$file" "$windows_file" || { echo "differs: $file"; failed=1; } ;;
  esac
  compared=$((compared + 1))
done <"$work/files.list"
rm -f "$work/files.list" "$work/a" "$work/b"
[ $failed -eq 0 ] || { cat "$work/windows.log"; exit 1; }
echo "$compared files alike"
