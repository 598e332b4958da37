#!/usr/bin/env bash
# Draws the floor pictures of the built-in fields again (ImageMagick).
#   line.png: 1200 x 900 pixels at 1 mm per pixel; an oval line 20 mm wide
#   whose middle is the ellipse with centre (600, 450) and half axes 450
#   (across) and 300 (down).
set -euo pipefail
cd "$(dirname "$0")/../src/sim/fields"
convert -size 1200x900 xc:white -fill none -stroke black -strokewidth 20 \
    -draw "ellipse 600,450 450,300 0,360" \
    -colorspace Gray -depth 8 -strip -define png:exclude-chunks=date,time \
    -define png:color-type=0 line.png
