#!/bin/sh
# Makes the Windows icon of the program, assets/icons/window_icon.ico, from the window icon's
# SVG: the sizes Explorer and the task bar show (16 to 64 pixels, and 256), each as a PNG image
# inside the icon file, as Windows Vista and later read them. The 256-pixel image is the window
# icon's own PNG. Needs rsvg-convert (librsvg2-bin) and Python 3.
set -eu
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for size in 16 20 24 32 40 48 64; do
    rsvg-convert -w "$size" -h "$size" assets/icons/window_icon.svg -o "$work/$size.png"
done
cp assets/icons/window_icon.png "$work/256.png"
python3 - "$work" assets/icons/window_icon.ico <<'PY'
import struct, sys
folder, target = sys.argv[1], sys.argv[2]
sizes = [16, 20, 24, 32, 40, 48, 64, 256]
images = [open(f"{folder}/{size}.png", "rb").read() for size in sizes]
header = struct.pack("<HHH", 0, 1, len(images))
offset = len(header) + 16 * len(images)
entries = b""
for size, image in zip(sizes, images):
    # A side of 256 is written as 0; 32 bits per pixel; the PNG's bytes follow the directory.
    entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
    offset += len(image)
open(target, "wb").write(header + entries + b"".join(images))
PY
echo "windows-icon: wrote assets/icons/window_icon.ico"
