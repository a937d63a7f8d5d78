#!/bin/sh
# Regenerates the Brontavi PNG artwork from the SVG sources in this folder.
# Needs rsvg-convert (Debian package librsvg2-bin) and ImageMagick (convert).
# The PNGs are kept in the repository; run this only after editing an SVG.
set -eu
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Program icon, 32 x 32, 16-colour palette with on/off transparency.
rsvg-convert -w 32 -h 32 brontavi.svg -o "$tmp/icon32.png"
convert "$tmp/icon32.png" -channel A -threshold 50% +channel \
    +dither -colors 16 -strip PNG8:MAINICON.png

# Full-colour icons for desktop icon themes.
rsvg-convert -w 48 -h 48 brontavi.svg -o brontavi-48.png
rsvg-convert -w 128 -h 128 brontavi.svg -o brontavi-128.png

# About box product picture, 171 x 152, 256-colour palette.
rsvg-convert -w 171 -h 152 product.svg -o "$tmp/product.png"
convert "$tmp/product.png" -background black -flatten -alpha off \
    -dither FloydSteinberg -colors 256 -strip PNG8:product.png

identify MAINICON.png brontavi-48.png brontavi-128.png product.png
