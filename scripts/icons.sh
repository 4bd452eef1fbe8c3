#!/usr/bin/env bash
# Renders the icon's PNGs in data/icons/ from its SVG drawings:
#   dalvorin-16.png           from dalvorin-16.svg
#   dalvorin-22.png, -24.png  from dalvorin-22.svg (24 pixels: the 22-pixel drawing with a
#                             pixel of margin around it)
#   dalvorin-32.png ... -256.png from dalvorin.svg
# The small sizes have drawings of their own because the large one, scaled down, blurs its
# days into a grey patch.
#   scripts/icons.sh
# The PNGs are committed, so neither the build nor scripts/bootstrap.sh needs this script or
# its tool: run it after changing an SVG, then commit the PNGs with it. It needs rsvg-convert
# (Debian: apt-get install librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../data/icons"

if ! command -v rsvg-convert >/dev/null; then
    echo "scripts/icons.sh: rsvg-convert is missing (Debian: apt-get install librsvg2-bin)" >&2
    exit 1
fi

rsvg-convert --width 16 --height 16 dalvorin-16.svg --output dalvorin-16.png
rsvg-convert --width 22 --height 22 dalvorin-22.svg --output dalvorin-22.png
rsvg-convert --page-width 24 --page-height 24 --left 1 --top 1 dalvorin-22.svg \
    --output dalvorin-24.png
for size in 32 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" dalvorin.svg --output "dalvorin-$size.png"
done
