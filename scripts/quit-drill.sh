#!/usr/bin/env bash
# The quit drill: starts the real program in its window (in a virtual display of its own) on a data
# directory that holds an older release's documents, so the start reads the old store and its
# scans in the background, and quits it at a random instant with SIGTERM or SIGINT, counted from
# when the program has taken the two signals (/proc's SigCgt). Every quit
# must end the program by itself within a bound, with status 0 and nothing reported on the way
# (no sanitizer report, no X error); the data directory is kept from round to round, so each start
# meets what the last quit left. At the end one more start and quit must leave no temporary files.
#
#   scripts/quit-drill.sh <dorvella> <dorvella-legacy-fixture> [rounds] [seed] [work dir]
set -uo pipefail
program=${1:?usage: quit-drill.sh <dorvella> <dorvella-legacy-fixture> [rounds] [seed] [work dir]}
fixture=${2:?usage: quit-drill.sh <dorvella> <dorvella-legacy-fixture> [rounds] [seed] [work dir]}
rounds=${3:-100}
seed=${4:-1}
work=${5:-$(mktemp -d /tmp/dv-quit-drill.XXXXXX)}
# Seconds a quit may take: a save under way finishes, background work is waited for.
bound=${QUIT_DRILL_BOUND:-20}
# The latest instant of a quit, in milliseconds after the start.
latest=${QUIT_DRILL_LATEST_MS:-4000}

RANDOM=$seed
# Job control: a program started in the background otherwise has SIGINT ignored from the start.
set -m
rm -rf "$work"
mkdir -p "$work"
data="$work/data"
"$fixture" --out "$data" --seed "$seed" --whole-scans --install >"$work/fixture.log" 2>&1 || {
    echo "quit-drill: the fixture failed (see $work/fixture.log)"
    exit 1
}

# A display of its own: Xvfb picks a free number and tells it on a descriptor.
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT
exec 5> >(cat >"$work/display")
Xvfb -displayfd 5 -screen 0 1024x1280x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "quit-drill: Xvfb did not start (see $work/xvfb.log)"; exit 1; }
export DISPLAY=":$(head -1 "$work/display")"

# Whether the process has taken SIGINT and SIGTERM (its handlers are in place). Before that the
# kernel's default action ends it, as it ends any program still being loaded; the random instant
# of a quit is counted from here.
handles_quits() {
    local status=/proc/$1/status
    [ "$(cat "/proc/$1/comm" 2>/dev/null)" = "$(basename "$program" | cut -c1-15)" ] || return 1
    local caught
    caught=$(awk '/^SigCgt:/ { print $2 }' "$status" 2>/dev/null) || return 1
    [ -n "$caught" ] || return 1
    local mask=$((16#$caught))
    (( (mask >> (2 - 1)) & 1 && (mask >> (15 - 1)) & 1 ))
}

faults=0
signals=(TERM INT)
declare -A quits=()
for round in $(seq 1 "$rounds"); do
    log="$work/round-$round.log"
    "$program" --data-dir "$data" >"$log" 2>&1 </dev/null &
    pid=$!
    for _ in $(seq 600); do
        handles_quits "$pid" && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    wait_ms=$((RANDOM % latest))
    sleep "$(printf '%d.%03d' $((wait_ms / 1000)) $((wait_ms % 1000)))"
    signal=${signals[$((RANDOM % ${#signals[@]}))]}
    kill -s "$signal" "$pid" 2>/dev/null
    quits[$signal]=$((${quits[$signal]:-0} + 1))
    status=
    for _ in $(seq $((bound * 10))); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            status=$?
            break
        fi
        sleep 0.1
    done
    problem=
    if [ -z "$status" ]; then
        kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        problem="still running ${bound}s after SIG$signal"
    elif [ "$status" -ne 0 ]; then
        problem="exit status $status after SIG$signal at ${wait_ms}ms"
    elif grep -qE 'AddressSanitizer|LeakSanitizer|runtime error:|X Error of failed request|BadWindow' "$log"; then
        problem="reported a fault after SIG$signal at ${wait_ms}ms"
    fi
    if [ -n "$problem" ]; then
        faults=$((faults + 1))
        echo "round $round: $problem (log: $log)"
    else
        rm -f "$log"
    fi
done

# The next start clears what a quit left half-written; one more start and quit must leave no
# temporary file behind.
"$program" --data-dir "$data" >"$work/last.log" 2>&1 </dev/null &
pid=$!
for _ in $(seq 600); do
    handles_quits "$pid" && break
    sleep 0.05
done
sleep 3
kill -TERM "$pid" 2>/dev/null
wait "$pid"
leftovers=$(find "$data" -name '.*.????????-????-????-????-????????????*' | wc -l)
if [ "$leftovers" -ne 0 ]; then
    faults=$((faults + 1))
    echo "temporary files left after the next start:"
    find "$data" -name '.*.????????-????-????-????-????????????*' | head -20
fi

echo "quit drill: $rounds quits (SIGTERM ${quits[TERM]:-0}, SIGINT ${quits[INT]:-0}), $faults fault(s); work in $work"
[ "$faults" -eq 0 ] && rm -rf "$work"
[ "$faults" -eq 0 ]
