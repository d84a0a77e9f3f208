#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a set time, a few at a time at the lowest
# priority, each on a working copy of its seed corpus (tests/data/fuzz/<target>). What a target
# finds lands in <build>/artifacts/<target>/; the run fails when any target found something.
#   scripts/run-fuzz.sh <build dir> [seconds per target] [targets at a time] [target names...]
set -uo pipefail
build=${1:?usage: run-fuzz.sh <build dir> [seconds] [jobs] [targets...]}
seconds=${2:-600}
jobs=${3:-2}
shift $(( $# < 3 ? $# : 3 ))
top=$(cd "$(dirname "$0")/.." && pwd)

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for program in "$build"/fuzzers/fuzz_*; do
        [ -x "$program" ] && targets+=("$(basename "$program" | sed 's/^fuzz_//')")
    done
fi
if [ ${#targets[@]} -eq 0 ]; then
    echo "run-fuzz: no fuzz targets in $build/fuzzers"
    exit 1
fi

run_one() {
    local build=$1 seconds=$2 top=$3 name=$4
    local corpus="$build/corpus/$name" artifacts="$build/artifacts/$name/" log="$build/logs/$name.log"
    rm -rf "$artifacts" # a run reports its own findings
    mkdir -p "$corpus" "$artifacts" "$build/logs"
    local started=$(date +%s)
    nice -n 19 "$build/fuzzers/fuzz_$name" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 \
        -print_final_stats=1 -artifact_prefix="$artifacts" "$corpus" "$top/tests/data/fuzz/$name" \
        >"$log" 2>&1
    local status=$?
    local runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
    # A slow unit is only reported (the first input pays the one-time set-up); the rest are faults.
    local findings=$(find "$artifacts" -type f ! -name 'slow-unit-*' | wc -l)
    printf '%-16s %4ss  %10s runs  exit %d  %d finding(s)\n' "$name" "$(( $(date +%s) - started ))" \
        "${runs:-?}" "$status" "$findings"
}
export -f run_one

printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ "$build" "$seconds" "$top" {} \
    | tee "$build/fuzz-summary.txt"
if grep -qv ' 0 finding(s)$' "$build/fuzz-summary.txt" || grep -q 'exit [^0]' "$build/fuzz-summary.txt"; then
    echo "run-fuzz: findings in $build/artifacts (logs in $build/logs)"
    exit 1
fi
