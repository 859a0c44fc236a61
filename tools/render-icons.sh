#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Renders the program's icon (data/icons/<id>.svg) to the PNG sizes the desktop and the windows
# use. Run after changing the drawing, and commit the PNGs. Needs rsvg-convert (librsvg2-bin).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
id=com.tamblin.OrvoImageBrowser2
for size in 16 22 24 32 48 64 128 256; do
    out="$root/data/icons/png/$size/$id.png"
    mkdir -p "$(dirname "$out")"
    rsvg-convert -w "$size" -h "$size" -o "$out" "$root/data/icons/$id.svg"
done
