#!/bin/sh
# Installs the Debian 12 packages the build needs; "test" adds what the tests need.
set -eu
packages="g++ cmake ninja-build pkg-config libimgui-dev libglfw3-dev libgl-dev libgl1-mesa-dri
  libx11-dev libfreetype-dev libpng-dev libturbojpeg0-dev libjpeg62-turbo-dev libtiff-dev
  libstb-dev librsvg2-dev libcairo2-dev libgtk-3-dev fonts-dejavu-core sane-utils tesseract-ocr tesseract-ocr-deu
  tesseract-ocr-fra"
if [ "${1:-}" = "test" ]; then
  packages="$packages libgtest-dev googletest xvfb xauth xdotool x11-utils x11-xkb-utils qpdf poppler-utils
  mupdf-tools libjpeg-turbo-progs libbenchmark-dev openssl libxtst-dev xdg-desktop-portal"
fi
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
