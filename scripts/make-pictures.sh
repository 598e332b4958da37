#!/usr/bin/env bash
# Makes every picture of the editor again from tools/picgen:
#   resources/pictures/*.png (1x and @2x), resources/vok.qrc,
#   resources/help/img/*.png and docs/pictures.png.
# The results are committed; an ordinary build does not run this.
#   PICGEN_BUILD_DIR  build folder of the generator (default build/picgen)
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${PICGEN_BUILD_DIR:-build/picgen}
cmake -S tools/picgen -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build_dir" -j2
QT_QPA_PLATFORM=offscreen "$build_dir/vok-picgen" "$PWD"
