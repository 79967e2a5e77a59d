#!/bin/sh
# Makes the Windows x64 release: vyk-orvel.exe, one static file that imports only DLLs every
# Windows 10/11 system has, packed with the licence notices of everything linked into it as
# build/windows/vyk-orvel-windows-x64.zip. Cross-built on Debian 12 with MinGW-w64; the libraries
# come from Debian's own source packages (scripts/windows-deps.sh, cached in build/windows-deps).
#
# Usage: scripts/build-windows.sh [--with-tests]
#   --with-tests  builds the unit tests too; the build lists each test program's tests, which
#                 runs it under Wine (scripts/test-windows.sh then runs them)
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)

tests=OFF
case "${1:-}" in
  "") ;;
  --with-tests) tests=ON ;;
  *) echo "usage: scripts/build-windows.sh [--with-tests]" >&2; exit 2 ;;
esac

# The licence notices are the copyright files of Debian's packages of the very sources that are
# built (and of the compiler's runtime), installed by scripts/install-packages.sh:
# "library|package of its notice|name in the zip".
notices="libz.a|zlib1g|zlib
libpng.a|libpng16-16|libpng
libpng16.a|libpng16-16|libpng
libjpeg.a|libjpeg62-turbo|libjpeg-turbo
libturbojpeg.a|libjpeg62-turbo|libjpeg-turbo
libtiff.a|libtiff6|libtiff
libfreetype.a|libfreetype6|freetype
libglfw3.a|libglfw3|glfw
libimgui.a|libimgui-dev|dear-imgui
libstb.a|libstb0|stb
fonts|fonts-dejavu-core|dejavu-fonts
runtime|mingw-w64-x86-64-dev|mingw-w64-runtime
runtime|gcc-mingw-w64-base|gcc-runtime"
if [ "$tests" = ON ]; then
  scripts/install-packages.sh windows-test
else
  scripts/install-packages.sh windows
fi

jobs=${VYK_JOBS:-$(nproc)}
deps=$root/build/windows-deps
build=$root/build/windows
VYK_JOBS=$jobs scripts/windows-deps.sh "$deps"

rm -rf "$build"
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DVYK_WINDOWS_DEPS="$deps" -DCMAKE_BUILD_TYPE=Release -DVYK_TESTS="$tests"
cmake --build "$build" -j "$jobs"
exe=$build/vyk-orvel.exe

# Only DLLs of Windows itself: the MinGW runtime and every library are linked in statically.
system_dlls="advapi32.dll bcrypt.dll d2d1.dll dwmapi.dll gdi32.dll imm32.dll kernel32.dll
  msvcrt.dll ole32.dll oleaut32.dll opengl32.dll shell32.dll shlwapi.dll user32.dll uuid.dll
  windowscodecs.dll"
imports=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' |
  tr 'A-Z' 'a-z')
for dll in $imports; do
  case " $(echo $system_dlls) " in
    *" $dll "*) ;;
    *) echo "build-windows: vyk-orvel.exe imports $dll, which Windows does not have" >&2; exit 1 ;;
  esac
done

# Every library of the prefix that the program links needs its notice here.
for library in "$deps"/lib/*.a; do
  name=$(basename "$library")
  case "$name" in libgtest*) continue ;; esac
  echo "$notices" | grep -q "^$name|" ||
    { echo "build-windows: no licence notice for $name" >&2; exit 1; }
done

package=$build/package
rm -rf "$package" "$build/vyk-orvel-windows-x64.zip"
mkdir -p "$package/licences"
cp "$exe" "$package/"
echo "$notices" | cut -d'|' -f2,3 | sort -u | while IFS='|' read -r source name; do
  cp "/usr/share/doc/$source/copyright" "$package/licences/$name.txt"
done
(cd "$package" && zip -q -X -r "$build/vyk-orvel-windows-x64.zip" vyk-orvel.exe licences)
rm -rf "$package"
echo "build-windows: $build/vyk-orvel-windows-x64.zip"
