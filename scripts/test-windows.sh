#!/bin/sh
# The Windows x64 build, tested on Linux: builds the release with its unit tests through
# scripts/build-windows.sh (from scratch, with the libraries from Debian's sources cached in
# build/windows-deps), runs the tests under Wine and starts the packed vyk-orvel.exe once in
# screenshot mode under Xvfb to prove that its window opens and a capture is written.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)

jobs=${VYK_JOBS:-$(nproc)}
build=$root/build/windows
# Building lists each test program's tests, which already runs them under Wine.
VYK_JOBS=$jobs scripts/build-windows.sh --with-tests

# One Wine session for the whole run, in a Wine prefix of this build tree, with its own X server:
# the server stays up between the test programs (each would otherwise pay for Wine's start-up),
# and everything started here is ended by its id at the end.
export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX"
# The listing's Wine server ran without a display: it goes before the session starts.
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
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
# The program as a user gets it: the one file out of the zip, beside the notices.
unpacked="$build/unpacked"
rm -rf "$unpacked"
unzip -q "$build/vyk-orvel-windows-x64.zip" -d "$unpacked"
for notice in zlib libpng libjpeg-turbo libtiff freetype glfw dear-imgui stb dejavu-fonts; do
  [ -s "$unpacked/licences/$notice.txt" ] ||
    { echo "test-windows: the zip has no licence notice $notice.txt" >&2; exit 1; }
done
exe="$unpacked/vyk-orvel.exe"
echo "test-windows: vyk-orvel.exe in screenshot mode"
shot="$build/screenshot.png"
rm -f "$shot"
"$build/wine-run.sh" "$exe" --demo --screenshot "$(winepath -w "$shot")"
check_screenshot "$shot"
echo "test-windows: vyk-orvel.exe in screenshot mode on OpenGL 3.0"
shot="$build/screenshot-gl30.png"
rm -f "$shot"
MESA_GL_VERSION_OVERRIDE=3.0 "$build/wine-run.sh" "$exe" --demo --screenshot \
  "$(winepath -w "$shot")"
check_screenshot "$shot"

# Without OpenGL 3 the program ends with its message in the language of its window.
echo "test-windows: vyk-orvel.exe without OpenGL 3"
for expected in "de|Vyk Orvel kann nicht starten, weil" "en|Vyk Orvel cannot start because" \
  "fr|Vyk Orvel ne peut pas démarrer, car"; do
  language=${expected%%|*}
  status=0
  MESA_GL_VERSION_OVERRIDE=2.1 "$build/wine-run.sh" "$exe" --lang "$language" --screenshot \
    "$(winepath -w "$build/no-window.png")" >/dev/null 2>"$build/no-window.txt" || status=$?
  if [ "$status" -ne 1 ] || ! head -n 1 "$build/no-window.txt" | grep -qF "${expected#*|}"; then
    cat "$build/no-window.txt" >&2
    echo "test-windows: no message in $language (status $status) without OpenGL 3" >&2
    exit 1
  fi
done
