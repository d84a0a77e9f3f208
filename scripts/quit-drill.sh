#!/usr/bin/env bash
# The quit drill: starts the real program in its window (in a virtual display of its own) and ends
# it at random instants, then checks what it left.
#
# Start rounds: the data directory holds an older release's documents, so the start reads the old
# store and its scans in the background; the program is quit at a random instant, counted from when
# it has taken SIGINT and SIGTERM (/proc's SigCgt), by SIGTERM, SIGINT or a close request to its
# window, or killed by SIGKILL. The data directory is kept from round to round, so each start meets
# what the last one left.
#
# Work rounds: an account of sample documents whose templates are missing, a template host served
# slowly on 127.0.0.1; the drill types the PIN, taps the row that downloads the templates and
# ends the program at a random instant of the download (its progress alert showing), or, with the
# network switched off, while the alert that says so is up. Before a download round a random half
# of the installed templates goes, so that later rounds replace some and add others.
#
# Every quit must end the program by itself within a bound, with status 0 and nothing reported on
# the way (no sanitizer report, no X error). After every round, quit or kill, the account must open
# with its PIN with every picture decrypting, and each installed template must be one version,
# whole (dorvella-drill --audit). At the end one more start and quit must leave no temporary files.
#
#   scripts/quit-drill.sh <dorvella> <dorvella-legacy-fixture> <dorvella-drill> <dorvella-sample-documents>
#                         <template host folder> [start rounds] [work rounds] [seed] [work dir]
set -uo pipefail
usage="usage: quit-drill.sh <dorvella> <dorvella-legacy-fixture> <dorvella-drill> <dorvella-sample-documents> <template host folder> [start rounds] [work rounds] [seed] [work dir]"
program=${1:?$usage}
fixture=${2:?$usage}
drill=${3:?$usage}
samples=${4:?$usage}
host_folder=${5:?$usage}
start_rounds=${6:-100}
work_rounds=${7:-40}
seed=${8:-1}
work=${9:-$(mktemp -d /tmp/dv-quit-drill.XXXXXX)}
# Seconds a quit may take: a save under way finishes, background work is waited for.
bound=${QUIT_DRILL_BOUND:-20}
# The latest instant of a quit, in milliseconds after the start (start rounds) or after the tap
# (work rounds).
latest=${QUIT_DRILL_LATEST_MS:-4000}
# How fast the template host serves, in bytes a second: slow enough that a download is under way.
rate=${QUIT_DRILL_RATE:-400000}
# Pixels per point of the window, for the taps.
scale=2
pin=2468

RANDOM=$seed
# Job control: a program started in the background otherwise has SIGINT ignored from the start.
set -m
rm -rf "$work"
mkdir -p "$work"
data="$work/data"
app="$work/app"
"$fixture" --out "$data" --seed "$seed" --whole-scans --install >"$work/fixture.log" 2>&1 || {
    echo "quit-drill: the fixture failed (see $work/fixture.log)"
    exit 1
}
"$samples" --data-dir "$app" --password "$pin" --scans 3 >"$work/samples.log" 2>&1 || {
    echo "quit-drill: the sample documents failed (see $work/samples.log)"
    exit 1
}

# A display of its own: Xvfb picks a free number and tells it on a descriptor.
xvfb_pid=
server_pid=
cleanup() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT
exec 5> >(cat >"$work/display")
Xvfb -displayfd 5 -screen 0 1024x1600x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "quit-drill: Xvfb did not start (see $work/xvfb.log)"; exit 1; }
export DISPLAY=":$(head -1 "$work/display")"

# The slow template host; it stops by itself after the longest the drill can take.
"$drill" --serve "$host_folder" --rate "$rate" --seconds $(((work_rounds + 2) * (bound + 30))) \
    >"$work/server.out" 2>"$work/server.log" &
server_pid=$!
for _ in $(seq 100); do
    [ -s "$work/server.out" ] && break
    sleep 0.1
done
host_url=$(head -1 "$work/server.out")
case "$host_url" in
http://127.0.0.1:*) ;;
*) echo "quit-drill: the template host did not start (see $work/server.log)"; exit 1 ;;
esac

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

# The program's window once it is mapped; empty when there is none (yet).
window_of() {
    xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -1
}

sleep_ms() {
    sleep "$(printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)))"
}

# A tap at X, Y in points of the window.
tap() {
    xdotool mousemove --window "$1" $(($2 * scale)) $(($3 * scale)) click 1
}

faults=0
declare -A quits=()
declare -A kinds=()

# Now and then the X server of a busy machine refuses a connection; the program then says it has no
# display and ends with status 1. That start is no round: it is counted and made again, a few times
# at most (more is a fault).
# The program logs an X request the server refused (SDL meets one now and then about a window gone
# while its display closes) and goes on to its orderly end; the drill counts them.
x_errors=0
count_x_errors() {
    x_errors=$((x_errors + $(grep -c 'failed and is passed over' "$1")))
}
refusals=0
max_refusals=${QUIT_DRILL_DISPLAY_RETRIES:-5}
display_refused() {
    grep -q 'no display to open the window on' "$1" || return 1
    ((refusals < max_refusals)) || return 1
    refusals=$((refusals + 1))
    mv "$1" "$1.refused"
    echo "the display refused the program; the round is made again (log: $1.refused)"
}

# Ends the program by the way given; sets `problem` when a quit misbehaved. A close request needs
# the window; before it is mapped the request becomes SIGTERM.
end_program() {
    local pid=$1 way=$2 log=$3 when=$4
    local status=
    case "$way" in
    KILL) kill -KILL "$pid" 2>/dev/null ;;
    CLOSE)
        local window
        window=$(window_of "$pid")
        if [ -n "$window" ]; then
            "$drill" --close-window "$window" >>"$log" 2>&1 || kill -TERM "$pid" 2>/dev/null
        else
            way=TERM
            kill -TERM "$pid" 2>/dev/null
        fi
        ;;
    *) kill -s "$way" "$pid" 2>/dev/null ;;
    esac
    quits[$way]=$((${quits[$way]:-0} + 1))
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
        problem="still running ${bound}s after $way"
    elif [ "$way" = KILL ]; then
        :
    elif [ "$status" -ne 0 ]; then
        problem="exit status $status after $way at ${when}ms"
    elif grep -qE 'AddressSanitizer|LeakSanitizer|runtime error:|X Error of failed request' "$log"; then
        problem="reported a fault after $way at ${when}ms"
    fi
}

ways=(TERM INT CLOSE KILL)
round=0
while ((round < start_rounds)); do
    round=$((round + 1))
    log="$work/start-$round.log"
    "$program" --data-dir "$data" >"$log" 2>&1 </dev/null &
    pid=$!
    for _ in $(seq 600); do
        handles_quits "$pid" && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    wait_ms=$((RANDOM % latest))
    sleep_ms "$wait_ms"
    way=${ways[$((RANDOM % ${#ways[@]}))]}
    end_program "$pid" "$way" "$log" "$wait_ms"
    if [ -n "$problem" ] && display_refused "$log"; then
        quits[$way]=$((${quits[$way]} - 1))
        round=$((round - 1))
        continue
    fi
    kinds[start]=$((${kinds[start]:-0} + 1))
    if [ -n "$problem" ]; then
        faults=$((faults + 1))
        echo "start round $round: $problem (log: $log)"
    else
        count_x_errors "$log"
        rm -f "$log"
    fi
done

# The PIN pad takes digits from the keyboard; after the sign-in the screen that offers the missing
# templates has its download row here (in points).
row_x=160
row_y=431
round=0
while ((round < work_rounds)); do
    round=$((round + 1))
    log="$work/work-$round.log"
    kind=download
    reachability=on
    if ((RANDOM % 4 == 0)); then
        kind=alert
        reachability=off
    fi
    if [ "$kind" = download ] && [ -d "$app/Template" ]; then
        for template in "$app"/Template/*; do
            [ -d "$template" ] && ((RANDOM % 2 == 0)) && rm -rf "$template"
        done
    fi
    DORVELLA_REACHABILITY=$reachability "$program" --data-dir "$app" --scale "$scale" \
        --template-host "$host_url" >"$log" 2>&1 </dev/null &
    pid=$!
    window=
    # A busy machine and the sanitizers can take long to show the first frame.
    for _ in $(seq 2400); do
        window=$(window_of "$pid")
        [ -n "$window" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    if [ -z "$window" ]; then
        kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        if display_refused "$log"; then
            round=$((round - 1))
            continue
        fi
        faults=$((faults + 1))
        echo "work round $round: no window (log: $log)"
        continue
    fi
    sleep 2
    xdotool type --window "$window" --delay 80 "$pin"
    sleep 3
    tap "$window" "$row_x" "$row_y"
    wait_ms=$((RANDOM % latest))
    sleep_ms "$wait_ms"
    [ "$round" -eq 1 ] && import -window "$window" "$work/work-1.png" 2>/dev/null
    way=${ways[$((RANDOM % ${#ways[@]}))]}
    end_program "$pid" "$way" "$log" "$wait_ms"
    kinds[$kind]=$((${kinds[$kind]:-0} + 1))
    if [ -z "$problem" ] && ! "$drill" --audit "$app" --pin "$pin" --template-folder "$host_folder" \
        >>"$log" 2>&1; then
        problem="what $way at ${wait_ms}ms left does not hold (see the audit's lines)"
    fi
    if [ -n "$problem" ]; then
        faults=$((faults + 1))
        echo "work round $round ($kind): $problem (log: $log)"
    else
        grep -h '^audit:' "$log" | tail -1 >>"$work/audits"
        count_x_errors "$log"
        rm -f "$log"
    fi
done

# The next start clears what a quit left half-written; one more start and quit must leave no
# temporary file behind, in either data directory.
for folder in "$data" "$app"; do
    "$program" --data-dir "$folder" >"$work/last.log" 2>&1 </dev/null &
    pid=$!
    for _ in $(seq 600); do
        handles_quits "$pid" && break
        sleep 0.05
    done
    sleep 3
    kill -TERM "$pid" 2>/dev/null
    wait "$pid"
    leftovers=$(find "$folder" -name '.*.????????-????-????-????-????????????*' | wc -l)
    if [ "$leftovers" -ne 0 ]; then
        faults=$((faults + 1))
        echo "temporary files left in $folder after the next start:"
        find "$folder" -name '.*.????????-????-????-????-????????????*' | head -20
    fi
done
if [ "$work_rounds" -gt 0 ] && ! "$drill" --audit "$app" --pin "$pin" --template-folder "$host_folder" \
    >"$work/audit.log" 2>&1; then
    faults=$((faults + 1))
    echo "the last audit found faults (see $work/audit.log)"
fi

installed=$(awk '{ total += $6 } END { print total + 0 }' "$work/audits" 2>/dev/null)
echo "quit drill: $start_rounds start rounds, $work_rounds work rounds (downloads ${kinds[download]:-0}," \
    "alerts ${kinds[alert]:-0}); SIGTERM ${quits[TERM]:-0}, SIGINT ${quits[INT]:-0}, window closed" \
    "${quits[CLOSE]:-0}, SIGKILL ${quits[KILL]:-0}; templates found installed after work rounds $installed;" \
    "display refused $refusals start(s); X errors passed over $x_errors; $faults fault(s); work in $work"
[ "$faults" -eq 0 ] && rm -rf "$work"
[ "$faults" -eq 0 ]
