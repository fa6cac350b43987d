#!/bin/bash
# Remakes the help file's screenshots (tools/help_shots/*.png, *.jpg) from a build of the program.
#   tools/help_shots/make_shots.sh [build folder]     (default: build)
# Brings the program's libraries and program folder in that build up to date (the driver reads their
# headers, so they must match), builds the driver (shots.cpp) against them, runs it offscreen into a scratch
# folder, then reduces the pictures: page-sized shots become JPEG, menus and dialogs 256-colour PNG.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$src/build}" && pwd)
cmake --build "$build" --target tarnika_ui tarnika_assets
cmake -S "$here" -B "$build/help_shots" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARNIKA_BUILD="$build" >/dev/null
cmake --build "$build/help_shots"
raw=$(mktemp -d)
trap 'rm -rf "$raw"' EXIT
"$build/help_shots/help_shots" "$build/bin" "$raw" 2> >(grep -v 'This plugin does not support' >&2)
/usr/bin/python3 "$here/shrink.py" "$raw" "$here"
