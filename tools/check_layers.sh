#!/bin/sh
# The layers of the program: each folder of src/ may include headers of the
# folders its row names (and its own). The core links no Qt.
set -eu
cd "$(dirname "$0")/.."

# folder    folders it may include
table='
base
window      base
package     base
harvest     base window package
engine      base window package harvest
shop        base
demo        base
desktop     base window shop
bridge      base
cli         base window package harvest engine shop demo
app         base window package harvest engine shop desktop
win         base window package harvest engine shop desktop
'
core='base window package harvest engine shop demo desktop bridge'
folders='base window package harvest engine shop demo desktop bridge cli app win'

fail=0
for folder in $(ls src); do
  [ -d "src/$folder" ] || continue
  case " $folders " in *" $folder "*) ;; *) echo "src/$folder: not in the layer table"; fail=1; continue ;; esac
done

echo "$table" | while read -r folder allowed; do
  [ -n "$folder" ] || continue
  files=$(find "src/$folder" -name '*.h' -o -name '*.cpp')
  for file in $files; do
    case " $core " in
      *" $folder "*)
        if grep -nE '#include *<Q|#include *<qt|#include *"Q' "$file"; then
          echo "$file: Qt header in the core"; echo fail > .layers_failed
        fi ;;
    esac
    grep -oE '#include *"[a-z_]+/' "$file" | sed -E 's/#include *"//; s#/$##' | sort -u | while read -r used; do
      [ "$used" = "$folder" ] && continue
      case " $allowed " in
        *" $used "*) ;;
        *) echo "$file: includes a header of $used, which $folder may not use"; echo fail > .layers_failed ;;
      esac
    done
  done
done

if [ -f .layers_failed ]; then rm -f .layers_failed; fail=1; fi

# Platform differences live in the platform files only: *_posix.cpp and
# *_windows.cpp (src/base for the program, tests/support for the tests). No
# other file names a Windows or POSIX system header, but for the two
# front ends of one system each: the Qt program (src/app, tests/app) and the
# Win32 program (src/win, tests/win).
system_headers='windows|winsock2|ws2tcpip|winhttp|wincrypt|bcrypt|shellapi|psapi|shlobj|io|direct|process|unistd|fcntl|dirent|poll|signal|iconv|locale|pthread|dlfcn|termios|pwd|sys/[a-z_]+|arpa/[a-z_]+|netinet/[a-z_]+'
if find src tests \( -path tests/app -o -path src/win -o -path tests/win \) -prune -o \( -name '*.h' -o -name '*.cpp' \) -print |
    grep -vE '_(posix|windows)\.cpp$' |
    xargs grep -nE "#include *<($system_headers)\.h>"; then
  echo "a Windows or POSIX header outside the platform files (*_posix.cpp, *_windows.cpp)"; fail=1
fi
for file in $(find src tests -name '*_posix.cpp' -o -name '*_windows.cpp'); do
  case "$file" in
    src/base/*|tests/support/*) ;;
    *) echo "$file: platform files belong in src/base (or tests/support)"; fail=1 ;;
  esac
done
# Nor does any file test for the system it is built for.
if grep -rnE '#if.*(_WIN32|_WIN64|__linux__|__unix__|__APPLE__|_MSC_VER|__MINGW)' src tests; then
  echo "a test for the system outside CMake's choice of platform files"; fail=1
fi

# Nothing under tests/ goes into a shipped program.
if grep -rn 'tests/' src --include=CMakeLists.txt; then
  echo "src/: a shipped program compiles or includes files of tests/"; fail=1
fi
exit $fail
