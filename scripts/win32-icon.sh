#!/usr/bin/env bash
# Makes the Windows program's icon win32/dalvorin.ico from the committed PNGs in data/icons/
# (their own drawings for the small sizes), one image per size that Windows asks for.
#   scripts/win32-icon.sh
# The .ico is committed, so the build needs neither this script nor its tool: run it after
# scripts/icons.sh, then commit the .ico. It needs ImageMagick (Debian: apt-get install
# imagemagick).
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v convert >/dev/null; then
    echo "scripts/win32-icon.sh: convert is missing (Debian: apt-get install imagemagick)" >&2
    exit 1
fi
convert data/icons/dalvorin-{16,24,32,48,64,256}.png win32/dalvorin.ico
