#!/bin/sh
# Builds tools/gen_templates.cpp against the libraries of a build folder and runs it: writes the wizard
# templates, their previews and descriptions into assets/Template/.
#   tools/gen_templates.sh [build folder, default build]
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build}
cmake --build "$BUILD" --target tarnika_ui tarnika_render tarnika_genealogy tarnika_model
OUT=$(mktemp -d)
g++ -std=c++20 -O1 -fPIC -DQT_USE_QSTRINGBUILDER -I"$ROOT" $(pkg-config --cflags Qt6Widgets Qt6Xml Qt6Network) \
    "$ROOT/tools/gen_templates.cpp" -o "$OUT/gen_templates" \
    "$BUILD/ui/libtarnika_ui.a" "$BUILD/render/libtarnika_render.a" "$BUILD/genealogy/libtarnika_genealogy.a" \
    "$BUILD/model/libtarnika_model.a" \
    $(pkg-config --libs Qt6Widgets Qt6Xml Qt6Network Qt6Concurrent libqpdf libpng zlib) -ljpeg
"$OUT/gen_templates" "$ROOT"
rm -rf "$OUT"
