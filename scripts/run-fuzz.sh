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
    local program="$build/fuzzers/fuzz_$name" unconfirmed="$build/unconfirmed/$name"
    rm -rf "$artifacts" "$unconfirmed" # a run reports its own findings
    mkdir -p "$corpus" "$artifacts" "$build/logs"
    : >"$log"
    local started=$(date +%s) status=0 runs=0 left=$seconds
    while [ "$left" -gt 0 ]; do
        nice -n 19 "$program" -max_total_time="$left" -timeout=30 -rss_limit_mb=4096 \
            -print_final_stats=1 -artifact_prefix="$artifacts" "$corpus" "$top/tests/data/fuzz/$name" \
            >>"$log" 2>&1
        status=$?
        local part=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
        runs=$((runs + ${part:-0}))
        # The timeout is wall time, and a fuzzer at the lowest priority on a busy machine can wait
        # that long for a core: a timeout counts only when its input is slow again replayed alone.
        # One that is not is kept aside and the fuzzing goes on for the time left.
        local timeout file noise=0
        for timeout in "$artifacts"timeout-*; do
            [ -f "$timeout" ] || continue
            if "$program" -timeout=30 -rss_limit_mb=4096 -artifact_prefix="$artifacts" "$timeout" >>"$log" 2>&1; then
                mkdir -p "$unconfirmed"
                mv "$timeout" "$unconfirmed/"
                noise=1
            fi
        done
        [ "$noise" -eq 1 ] && [ -z "$(find "$artifacts" -type f ! -name 'slow-unit-*')" ] || break
        status=0
        left=$((seconds - ($(date +%s) - started)))
    done
    # A slow unit is only reported (the first input pays the one-time set-up); the rest are faults.
    local findings=$(find "$artifacts" -type f ! -name 'slow-unit-*' | wc -l)
    local waits=$(find "$unconfirmed" -type f 2>/dev/null | wc -l)
    printf '%-16s %4ss  %10s runs  exit %d  %d finding(s)%s\n' "$name" "$(( $(date +%s) - started ))" \
        "$runs" "$status" "$findings" "$( [ "$waits" -gt 0 ] && echo "  ($waits timeout(s) not slow alone)")"
}
export -f run_one

printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ "$build" "$seconds" "$top" {} \
    | tee "$build/fuzz-summary.txt"
if grep -qv ' 0 finding(s)\( .*\)\?$' "$build/fuzz-summary.txt" || grep -q 'exit [^0]' "$build/fuzz-summary.txt"; then
    echo "run-fuzz: findings in $build/artifacts (logs in $build/logs)"
    exit 1
fi
