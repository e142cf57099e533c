#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the screenshots need,
# and only those that are missing. libzstd-dev compresses the texts the undo
# history keeps. The desktop files are checked with
# desktop-file-utils and appstream; librsvg2-bin renders the icons; the
# real-window test drives the program with xdotool, reads the clipboard with xclip
# and closes the window through a small Xlib program (libx11-dev); the package
# test builds the .deb with dpkg-dev (dpkg-shlibdeps computes its dependencies,
# file and binutils let CPack strip it) and checks it with lintian; the command
# line's benchmark compares it with gnupg.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libzstd-dev
  libgtest-dev libbenchmark-dev
  fonts-noto-core fonts-noto-cjk fonts-noto-color-emoji fonts-dejavu-core
  xvfb xauth x11-utils imagemagick xdotool xclip libx11-dev
  desktop-file-utils appstream librsvg2-bin
  dpkg-dev file binutils lintian
  gnupg
)
if [ "$#" -gt 0 ]; then packages+=("$@"); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ "${#missing[@]}" -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
