#!/bin/sh
# Small seed files of every decodable layout, written by ImageMagick and cjpeg.
set -eu
out=${1:?usage: make_seeds.sh DIR}
mkdir -p "$out"
cd "$out"
convert -size 23x17 gradient:red-blue base.ppm
convert base.ppm PNG24:rgb.png
convert base.ppm -alpha set -channel A -evaluate set 50% PNG32:rgba.png
convert base.ppm -colorspace Gray -depth 16 PNG48:grey16.png
convert base.ppm -colorspace Gray -define png:color-type=4 grey_alpha.png
convert base.ppm -colors 8 PNG8:palette.png
convert base.ppm -interlace PNG interlaced.png
cjpeg -quality 80 base.ppm > baseline.jpg
cjpeg -quality 80 -progressive -sample 2x2 base.ppm > progressive.jpg
convert base.ppm -colorspace Gray grey.jpg
convert base.ppm -colorspace CMYK cmyk.jpg
convert base.ppm -compress lzw rgb.tif
convert base.ppm -depth 16 -compress zip rgb16.tif
convert base.ppm -define tiff:tile-geometry=16x16 tiled.tif
convert base.ppm -colors 4 palette.tif
convert base.ppm -monochrome -compress group4 fax.tif
convert base.ppm -compress jpeg ycbcr.tif
convert base.ppm BMP3:rgb.bmp
convert base.ppm -alpha set BMP:rgba.bmp
convert base.ppm -colors 16 -compress rle BMP3:rle.bmp
rm base.ppm
