#!/bin/sh
# Renders the program icon from varnello.svg: one PNG per icon-theme size and
# a multi-size .ico for Windows. Needs ImageMagick's convert.
set -eu
cd "$(dirname "$0")"
png_clean='-define png:exclude-chunks=date,time,bKGD,tEXt,zTXt,iTXt,gAMA,cHRM'
sizes="16 24 32 48 64 128 256"
for size in $sizes; do
    # Render large and scale down: small sizes stay sharp and evenly shaded.
    convert -background none -density 384 varnello.svg -resize "${size}x${size}" \
        -depth 8 $png_clean "varnello-$size.png"
done
# The .ico keeps the sizes Windows asks for most; 256 is stored as PNG.
convert varnello-16.png varnello-32.png varnello-48.png \
    varnello-64.png varnello-256.png varnello.ico
# The window's icon as raw 8-bit RGBA pixels: the program shows it without
# decoding a picture file at start-up.
convert varnello-64.png -depth 8 rgba:varnello-64.rgba
