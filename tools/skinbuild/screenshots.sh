#!/bin/sh
# Renders the built skins to PNG files for a look: every part with its
# number, the small parts enlarged, the weather icons, and for every screen
# form the main window and the phrase page as the program puts them
# together, and each doubled form (480 x 640) beside its original enlarged
# pixel by pixel. Needs no display (Qt's offscreen platform).
#
# Usage: tools/skinbuild/screenshots.sh [build folder] [output folder] [Lang file]
#   build folder   default: build
#   output folder  default: <build folder>/skin-screenshots
#   Lang file      an interface-language file for the texts (default English)
set -eu

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
out=${2:-$build/skin-screenshots}

cmake --build "$build" --target skins skinpreview -j2
mkdir -p "$out"
if [ $# -ge 3 ]; then
    QT_QPA_PLATFORM=offscreen "$build/tools/skinbuild/skinpreview" "$build/bin" "$out" "$3"
else
    QT_QPA_PLATFORM=offscreen "$build/tools/skinbuild/skinpreview" "$build/bin" "$out"
fi
echo "Screenshots in $out"
