#!/usr/bin/env bash
# Installs what is missing, builds the programs and starts them.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build_dir=${BUILD_DIR:-build/release}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVOK_BUILD_TESTS=OFF
cmake --build "$build_dir" -j"$(nproc)"

if [ -x "$build_dir/src/app/vok-editor" ]; then
    exec "$build_dir/src/app/vok-editor" "$@"
fi
# Until the editor window is built, show what the engine makes of an example:
# the 512-byte program image that the robot would receive.
out=$(mktemp --suffix=.bin)
"$build_dir/src/cli/vok-cli" compile examples/square-drive.xml -o "$out"
echo "examples/square-drive.xml compiles to this program image ($out):"
od -An -tx1 -v "$out" | head -n 8
