#!/bin/sh
# The Windows x64 build, tested on Linux: installs the MinGW-w64 cross compiler and Wine, builds
# the libraries from Debian's sources (cached in build/windows-deps), builds vyk-orvel.exe and
# the unit tests from scratch, runs the tests under Wine and starts the program once in
# screenshot mode under Xvfb to prove that its window opens and a capture is written.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)

packages="g++-mingw-w64-x86-64-posix wine wine64 nasm cmake ninja-build dpkg-dev googletest
  libstb-dev fonts-dejavu-core libgl1-mesa-dri xvfb xauth librsvg2-bin"
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  # shellcheck disable=SC2086
  $sudo apt-get install -y -q --no-install-recommends $missing
fi

jobs=${VYK_JOBS:-$(nproc)}
deps=$root/build/windows-deps
build=$root/build/windows
VYK_JOBS=$jobs scripts/windows-deps.sh "$deps"

rm -rf "$build"
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DVYK_WINDOWS_DEPS="$deps" -DCMAKE_BUILD_TYPE=Release

# One Wine session for the whole run, in a Wine prefix of this build tree, with its own X server:
# the server stays up between the test programs (each would otherwise pay for Wine's start-up),
# and everything started here is ended by its id at the end.
export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -noreset -nolisten tcp 3>"$build/display" \
  >"$build/xvfb.log" 2>&1 &
xvfb_pid=$!
finish() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
}
trap finish EXIT
for _ in $(seq 50); do
  [ -s "$build/display" ] && break
  sleep 0.1
done
[ -s "$build/display" ] || { cat "$build/xvfb.log"; echo "test-windows: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$build/display")"
wineserver -p </dev/null >/dev/null 2>&1
wine wineboot --init </dev/null >/dev/null 2>&1

# Building lists each test program's tests, which already runs them under Wine.
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs"

# The window opens and is captured: on the best OpenGL Wine gives, and on OpenGL 3.0 as older
# drivers and virtual machines offer it.
check_screenshot() {
  python3 - "$1" <<'EOF'
import struct, sys
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "the screenshot is no PNG file"
width, height = struct.unpack(">II", data[16:24])
assert width > 0 and height > 0, "the screenshot is empty"
print(f"test-windows: screenshot {width} x {height} written to {sys.argv[1]}")
EOF
}
echo "test-windows: vyk-orvel.exe in screenshot mode"
shot="$build/screenshot.png"
rm -f "$shot"
"$build/wine-run.sh" "$build/vyk-orvel.exe" --demo --screenshot "$(winepath -w "$shot")"
check_screenshot "$shot"
echo "test-windows: vyk-orvel.exe in screenshot mode on OpenGL 3.0"
shot="$build/screenshot-gl30.png"
rm -f "$shot"
MESA_GL_VERSION_OVERRIDE=3.0 "$build/wine-run.sh" "$build/vyk-orvel.exe" --demo --screenshot \
  "$(winepath -w "$shot")"
check_screenshot "$shot"
