#!/usr/bin/env bash
# Installs what is missing, builds the programs (as scripts/start.sh does) and
# makes the Debian package vok_<version>_<arch>.deb in the build folder, which
# is then installed with
#   apt install ./build/release/vok_*.deb
#   BUILD_DIR  build folder (default build/release, shared with start.sh)
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build_dir=${BUILD_DIR:-build/release}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVOK_BUILD_TESTS=OFF \
    -DVOK_BUILD_GUI=ON -DVOK_SANITIZE=
# Only this version's package is left, so that ./build/release/vok_*.deb names one.
rm -f "$build_dir"/vok_*.deb
cmake --build "$build_dir" -j"$(nproc)" --target package
echo "Made $(ls "$build_dir"/vok_*.deb); install it with: apt install ./$build_dir/vok_*.deb"
