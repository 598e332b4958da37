#!/usr/bin/env bash
# Fuzzes the chart file reader with libFuzzer (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) for SECONDS seconds, 60 by default. Every chart
# that reads, and every input taken as a 512-byte program image, also runs
# for a simulated minute in the robot simulator.
#   bash scripts/fuzz.sh [SECONDS]
# Builds in build/fuzz; the corpus grows in build/fuzz/corpus (seeded from
# examples/ and a full chart of 100 symbols and 150 lines, about 30 KB) and
# any crashing input is kept as build/fuzz/crash-*. Inputs may grow to 64 KiB,
# twice a full chart.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

bash scripts/install-deps.sh

build_dir=build/fuzz
cmake -S . -B "$build_dir" -G Ninja \
    -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
    -DVOK_SANITIZE=address,undefined \
    -DVOK_BUILD_FUZZ=ON -DVOK_BUILD_TESTS=OFF -DVOK_BUILD_GUI=OFF -DVOK_BUILD_BENCH=OFF
cmake --build "$build_dir" -j2 --target vok_fuzz_chart_reader vok_fuzz_seed

corpus=$build_dir/corpus
mkdir -p "$corpus"
cp -n examples/*.xml "$corpus"/
[ -e "$corpus/full-chart.xml" ] || "$build_dir/tests/fuzz/vok_fuzz_seed" "$corpus/full-chart.xml"

"$build_dir/tests/fuzz/vok_fuzz_chart_reader" \
    -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -dict=tests/fuzz/chart.dict -artifact_prefix="$build_dir/" -print_final_stats=1 \
    "$corpus"
