#!/usr/bin/env bash
# Renders the PNG icons from the SVG icon, in the sizes and under the id that
# CMakeLists.txt sets. The PNGs are committed, so the build needs no SVG
# renderer: run this after changing the SVG and commit the result.
set -euo pipefail
cd "$(dirname "$0")/.."

setting() { sed -n "s/^set($1 \(.*\))\$/\1/p" CMakeLists.txt; }
id=$(setting QUANTUM_APP_ID)
sizes=$(setting QUANTUM_ICON_SIZES)
[ -n "$id" ] && [ -n "$sizes" ] || { echo "QUANTUM_APP_ID or QUANTUM_ICON_SIZES not found" >&2; exit 1; }
command -v rsvg-convert >/dev/null || { echo "rsvg-convert missing: run scripts/install-deps.sh" >&2; exit 1; }

cd data/icons/hicolor
for size in $sizes; do
  mkdir -p "${size}x${size}/apps"
  rsvg-convert --width "$size" --height "$size" --output "${size}x${size}/apps/$id.png" \
    "scalable/apps/$id.svg"
done
