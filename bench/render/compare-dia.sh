#!/usr/bin/env bash
# vok-cli render of a full chart (the whole sheet as a PNG, as a teacher
# makes it) against Dia's PNG export of the same chart drawn as Dia's
# flowchart shapes: whole processes, run in turn, the median wall time and
# peak memory of each and their ratio.
#   bash bench/render/compare-dia.sh [RUNS]     (11 unless given)
# Dia only serves as the yardstick here; it is installed when missing.
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir=${BUILD_DIR:-build/bench}
runs=${1:-11}

if ! command -v dia >/dev/null 2>&1; then
    echo "== installing dia, the yardstick"
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends dia >/dev/null
fi
for tool in "$build_dir/src/cli/vok-cli" "$build_dir/bench/vok_bench_render"; do
    if [[ ! -x $tool ]]; then
        echo "missing $tool: build the benchmarks first (bash scripts/bench.sh)" >&2
        exit 1
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build_dir/bench/vok_bench_render" --write-full-chart "$work/full.xml"
"$build_dir/bench/vok_bench_render" --write-dia-chart "$work/full.dia"

# One run of a command: "wall_seconds peak_kib" appended to a file.
measure() { # OUT COMMAND...
    local out=$1
    shift
    /usr/bin/time -f "%e %M" -a -o "$out" "$@" >/dev/null 2>&1
}
for ((i = 0; i < runs; ++i)); do
    measure "$work/vok.txt" "$build_dir/src/cli/vok-cli" render "$work/full.xml" -o "$work/vok.png"
    measure "$work/dia.txt" dia --export="$work/dia.png" "$work/full.dia"
done

median() { # FILE COLUMN
    cut -d' ' -f"$2" "$1" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
vok_wall=$(median "$work/vok.txt" 1)
dia_wall=$(median "$work/dia.txt" 1)
vok_peak=$(median "$work/vok.txt" 2)
dia_peak=$(median "$work/dia.txt" 2)
echo "median of $runs runs each, in turn:"
printf '  vok-cli render  %6.3f s  %6.1f MiB\n' "$vok_wall" "$(awk -v k="$vok_peak" 'BEGIN { print k / 1024 }')"
printf '  dia --export    %6.3f s  %6.1f MiB\n' "$dia_wall" "$(awk -v k="$dia_peak" 'BEGIN { print k / 1024 }')"
printf '  time ratio      %6.3f\n' "$(awk -v a="$vok_wall" -v b="$dia_wall" 'BEGIN { print a / b }')"
