#!/bin/sh
# Installs the Debian 12 packages the build needs; "test" adds what the tests need. "windows"
# installs what the Windows build needs instead (the cross compiler, the tools of the libraries'
# builds, and the packages whose copyright files are the licence notices of the zip), and
# "windows-test" adds Wine and an X server to run its tests.
set -eu
packages="g++ cmake ninja-build pkg-config libimgui-dev libglfw3-dev libgl-dev libgl1-mesa-dri
  libx11-dev libfreetype-dev libpng-dev libturbojpeg0-dev libjpeg62-turbo-dev libtiff-dev
  libstb-dev librsvg2-dev libcairo2-dev libgtk-3-dev fonts-dejavu-core sane-utils tesseract-ocr tesseract-ocr-deu
  tesseract-ocr-fra"
windows="g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 nasm cmake ninja-build dpkg-dev
  googletest libstb-dev fonts-dejavu-core librsvg2-bin zip zlib1g libpng16-16 libjpeg62-turbo
  libtiff6 libfreetype6 libglfw3 libimgui-dev libstb0 mingw-w64-x86-64-dev gcc-mingw-w64-base"
case "${1:-}" in
  "") ;;
  test)
    packages="$packages libgtest-dev googletest xvfb xauth xdotool x11-utils x11-xkb-utils qpdf poppler-utils
  mupdf-tools libjpeg-turbo-progs libbenchmark-dev openssl libxtst-dev xdg-desktop-portal" ;;
  windows) packages=$windows ;;
  windows-test) packages="$windows wine wine64 libgl1-mesa-dri xvfb xauth unzip" ;;
  *) echo "usage: scripts/install-packages.sh [test|windows|windows-test]" >&2; exit 2 ;;
esac
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
# shellcheck disable=SC2086
$sudo apt-get install -y -q --no-install-recommends $missing
