#!/usr/bin/env bash
# Builds the Debian package from the build tree with CPack, under an unusual
# umask, and checks it as Debian would: what it holds and with which modes, its
# control fields, that its programs load and start from the unpacked files, and
# that lintian finds no error. Nothing is installed on the system.
# Usage: test_package.sh BUILD_DIR PACKAGE VERSION APP_ID "PROGRAM..." ICON_SIZE...
set -euo pipefail
build=$1 package=$2 version=$3 id=$4
read -ra programs <<<"$5"
shift 5

for tool in dpkg-deb dpkg-shlibdeps lintian file readelf; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/install-deps.sh"; exit 77; }
done

fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The package's modes must not depend on the umask of whoever builds it.
if ! (umask 0027 && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out") \
    >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  fail "cpack could not build the package"
fi
deb=$work/out/${package}_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb"); cpack made: $(ls "$work/out")"

# Control fields.
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = "$package" ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
for name in Maintainer Section Description Installed-Size; do
  [ -n "$(field "$name")" ] || fail "no $name field"
done

root=$work/root
dpkg-deb --extract "$deb" "$root"
has() { [ -f "$root/$1" ] || fail "the package lacks /$1"; }

# The programs, each with its manual page, and nothing in bin/ without one.
for program in "${programs[@]}"; do
  [ -x "$root/usr/bin/$program" ] || fail "the package lacks the program /usr/bin/$program"
done
for path in "$root"/usr/bin/*; do
  has "usr/share/man/man1/$(basename "$path").1.gz"
done

# What the desktop reads.
has "usr/share/applications/$id.desktop"
has "usr/share/metainfo/$id.metainfo.xml"
has "usr/share/icons/hicolor/scalable/apps/$id.svg"
for size in "$@"; do
  has "usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
done

# The documentation Debian asks for: the licence in its machine-readable form
# and the changelog, whose newest entry is this version.
doc=usr/share/doc/$package
has "$doc/copyright"
head -1 "$root/$doc/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "$doc/copyright is not in the machine-readable format"
has "$doc/changelog.gz"
for compressed in "$root/$doc/changelog.gz" "$root"/usr/share/man/man*/*.gz; do
  gzip -t "$compressed" || fail "${compressed#"$root"} is not valid gzip"
done
zcat "$root/$doc/changelog.gz" | head -1 | grep -q "^$package ($version) " ||
  fail "the newest changelog entry is not for $version"

# Root owns everything; folders are 0755, programs 0755, other files 0644.
while read -r mode owner _ _ _ path; do
  [ "$owner" = root/root ] || fail "$path belongs to $owner"
  case $mode in
    d*) expected=drwxr-xr-x ;;
    *) [[ $path == ./usr/bin/* ]] && expected=-rwxr-xr-x || expected=-rw-r--r-- ;;
  esac
  [ "$mode" = "$expected" ] || fail "$path has mode $mode, expected $expected"
done < <(dpkg-deb --contents "$deb")

# The dependencies are computed from the libraries the programs load: each
# library's package is named, and the window program's Qt 6 libraries are there.
depends=$(field Depends)
echo "Depends: $depends"
# One package name a line, alternatives included, without versions.
depended=$(tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/[ :(].*//')
depends_on() { grep -qx "$1" <<<"$depended"; }
owner_of() {
  local path=$1 found
  found=$(dpkg -S "$path" 2>/dev/null || dpkg -S "/usr$path" 2>/dev/null ||
    dpkg -S "${path#/usr}" 2>/dev/null) || return 1
  echo "${found%%:*}"
}
for path in "$root"/usr/bin/*; do
  libraries=$(ldd "$path")
  if grep -q 'not found' <<<"$libraries"; then
    fail "$(basename "$path") cannot load from the package: $(grep 'not found' <<<"$libraries")"
  fi
  while read -r library; do
    location=$(awk -v name="$library" '$1 == name { print $3 }' <<<"$libraries")
    owner=$(owner_of "$location") || fail "no package owns $location, which $(basename "$path") loads"
    depends_on "$owner" || fail "Depends lacks $owner, which holds $library"
  done < <(readelf -d "$path" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
done
# Later Debian releases add a suffix such as t64 to these names.
for library in libqt6core6 libqt6gui6 libqt6widgets6; do
  depends_on "$library[a-z0-9]*" || fail "Depends lacks $library"
done

# The window program starts from the unpacked files and keeps running until stopped.
mkdir "$work/home"
status=0
(cd "$work/home" && HOME=$work/home XDG_DATA_HOME=$work/home QT_QPA_PLATFORM=offscreen \
  timeout 3 "$root/usr/bin/quantum-encryption") >"$work/run.log" 2>&1 || status=$?
[ "$status" -eq 124 ] || { cat "$work/run.log" >&2; fail "the packaged program ended with status $status"; }

# The command line runs from the unpacked files without a display, on Qt Core
# alone: a text enciphered and deciphered there comes back, and its manual page
# is the one for it.
cli=$root/usr/bin/quantum-encryption-cli
if [[ " ${programs[*]} " == *" quantum-encryption-cli "* ]]; then
  if readelf -d "$cli" | grep -Eq 'NEEDED.*libQt6(Gui|Widgets)'; then
    fail "quantum-encryption-cli loads Qt Gui or Widgets"
  fi
  printf 'a line\nune ligne \xc3\xa0 chiffrer\n\xe4\xb8\x96\xe7\x95\x8c\n' >"$work/plain"
  (unset DISPLAY WAYLAND_DISPLAY; export QUANTUM_PASSWORD=abc
    "$cli" encrypt --mode electron --quantum "$work/plain" | "$cli" decrypt) >"$work/back" ||
    fail "the packaged command line ended with status $?"
  cmp -s "$work/plain" "$work/back" || fail "the packaged command line did not give the text back"
  zcat "$root/usr/share/man/man1/quantum-encryption-cli.1.gz" | grep -q '^\.SH PASSWORD' ||
    fail "quantum-encryption-cli.1.gz is not the command line's manual page"
fi

# lintian: errors fail the test; warnings and notes are shown.
status=0
lintian --fail-on error --display-info "$deb" >"$work/lintian.log" 2>&1 || status=$?
cat "$work/lintian.log"
if [ "$status" -ne 0 ] || grep -q '^E:' "$work/lintian.log"; then
  fail "lintian found errors"
fi
echo "package valid: $(basename "$deb"), ${#programs[@]} programs, $# icon sizes"
