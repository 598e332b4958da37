#!/usr/bin/env bash
# Builds the benchmarks in Release and runs every one of them, reporting the
# median of repeated runs, then times vok-cli render against Dia's export of
# the same chart (bench/render/compare-dia.sh, which installs Dia, the
# yardstick, when it is missing). Extra arguments go to each benchmark binary.
#   VOK_BENCH_DISK  a folder on a real disk (not tmpfs) for the benchmarks of
#                   saving with fsync and rename; the repository's by default
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build_dir=${BUILD_DIR:-build/bench}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVOK_BUILD_TESTS=OFF -DVOK_BUILD_BENCH=ON
cmake --build "$build_dir" -j"$(nproc)"
for b in "$build_dir"/bench/vok_bench_*; do
    [ -x "$b" ] || continue
    echo "== $(basename "$b")"
    "$b" --benchmark_repetitions=10 --benchmark_report_aggregates_only=true "$@"
done
echo "== vok-cli render against dia --export"
BUILD_DIR="$build_dir" bash bench/render/compare-dia.sh
