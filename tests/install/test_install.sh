#!/usr/bin/env bash
# Installs the build tree into a scratch prefix, as a packager does, and checks
# what the desktop reads there: the entry, the AppStream metadata and the icons.
# Usage: test_install.sh BUILD_DIR BINDIR DATADIR APP_ID ICON_SIZE...
set -euo pipefail
build=$1 bindir=$2 datadir=$3 id=$4
shift 4

for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/install-deps.sh"; exit 77; }
done

fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
share=$prefix/$datadir

# The desktop entry: valid, and naming the installed program and the icon.
desktop=$share/applications/$id.desktop
[ -f "$desktop" ] || fail "no desktop entry at $desktop"
report=$(desktop-file-validate --no-hints "$desktop" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
entry() { sed -n "s/^$1=//p" "$desktop"; }
program=$(entry Exec)
program=${program%% *}
[ -x "$prefix/$bindir/$program" ] || fail "Exec=$program is not installed in $bindir"
[ "$(entry Icon)" = "$id" ] || fail "Icon=$(entry Icon), expected $id"

# The AppStream metadata: valid on its own and together with the entry it launches.
metainfo=$share/metainfo/$id.metainfo.xml
[ -f "$metainfo" ] || fail "no metainfo at $metainfo"
report=$(appstreamcli validate --no-net --strict "$metainfo" 2>&1) || fail "$report"
report=$(appstreamcli validate-tree --no-net --strict "$prefix" 2>&1) || fail "$report"

# The icons: the SVG and a PNG of each listed size, as large as its folder says.
icons=$share/icons/hicolor
[ -f "$icons/scalable/apps/$id.svg" ] || fail "no scalable icon"
for size in "$@"; do
  png=$icons/${size}x${size}/apps/$id.png
  [ -f "$png" ] || fail "no ${size}x${size} icon"
  # Width and height are the big-endian words at bytes 16 and 20 of a PNG.
  read -r w1 w2 w3 w4 h1 h2 h3 h4 < <(od -An -tu1 -j16 -N8 "$png")
  width=$(((w1 << 24) | (w2 << 16) | (w3 << 8) | w4))
  height=$(((h1 << 24) | (h2 << 16) | (h3 << 8) | h4))
  [ "$width" = "$size" ] && [ "$height" = "$size" ] || fail "$png is ${width}x${height}"
done
echo "installed tree valid: $# icon sizes"
