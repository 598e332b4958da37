#!/usr/bin/env bash
# Installs what is missing, builds the programs and starts the editor; the
# arguments go to it (--virtual-robot, a chart file).
set -euo pipefail
start_dir=$PWD
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build_dir=${BUILD_DIR:-build/release}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVOK_BUILD_TESTS=OFF \
    -DVOK_BUILD_GUI="${VOK_BUILD_GUI:-ON}"
cmake --build "$build_dir" -j"$(nproc)"

editor=$(realpath "$build_dir/src/app/vok-editor" 2>/dev/null || true)
if [ -n "$editor" ] && [ -x "$editor" ]; then
    # From where it was started, so that a chart named relatively is found.
    cd "$start_dir"
    exec "$editor" "$@"
fi
# Built without the window (VOK_BUILD_GUI=OFF), show what the engine makes of
# an example: the 512-byte program image that the robot would receive.
out=$(mktemp --suffix=.bin)
"$build_dir/src/cli/vok-cli" compile examples/square-drive.xml -o "$out"
echo "examples/square-drive.xml compiles to this program image ($out):"
od -An -tx1 -v "$out" | head -n 8
