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
# Walk rounds: an account of a few hundred pictures, its first document of camera-sized photographs,
# with iCloud and Dropbox backups turned on (a first walk through the screens turns them on and makes
# one backup of each). Each round signs in and walks through the screens to one piece of work:
# adding a photograph to that document (a save of a document of many full-size scans), a PIN change
# (one in three cancelled with its button a random instant later), an iCloud or a Dropbox backup, a
# restore from either; the program is ended at a random instant of that work. The walk waits after
# each tap for the screen it leads to (a small crop of the window against a picture of
# tests/data/quit-drill), makes a missed tap again, and gives up on any other screen: such a round
# is no round but is counted as a walk failed and made again.
#
# Every quit must end the program by itself within a bound, with status 0 and nothing reported on
# the way (no sanitizer report, no X error). After every round, quit or kill, the account must open
# with its PIN with every picture decrypting, and each installed template must be one version,
# whole (dorvella-drill --audit). After a walk round the account must also hold what it held or
# what the work makes of it, whole (the old PIN or the new one, the pictures before or after the
# save, the account before the restore or the backup's), and each backup must be the one before or
# the new one, whole. At the end one more start and quit must leave no temporary files.
#
#   scripts/quit-drill.sh <dorvella> <dorvella-legacy-fixture> <dorvella-drill> <dorvella-sample-documents>
#                         <template host folder> [start rounds] [work rounds] [walk rounds] [seed] [work dir]
set -uo pipefail
usage="usage: quit-drill.sh <dorvella> <dorvella-legacy-fixture> <dorvella-drill> <dorvella-sample-documents> <template host folder> [start rounds] [work rounds] [walk rounds] [seed] [work dir]"
program=${1:?$usage}
fixture=${2:?$usage}
drill=${3:?$usage}
samples=${4:?$usage}
host_folder=${5:?$usage}
start_rounds=${6:-100}
work_rounds=${7:-40}
walk_rounds=${8:-0}
seed=${9:-1}
work=${10:-$(mktemp -d /tmp/dv-quit-drill.XXXXXX)}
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
# Walk rounds: the pictures in the account (scans on every third document) and the camera
# photographs of its first document; how long a screen may take to show; the latest instant of a
# quit after the work began, in milliseconds, for each kind of work (times QUIT_DRILL_WALK_SCALE,
# for slower builds).
walk_scans=${QUIT_DRILL_SCANS:-40}
walk_photos=${QUIT_DRILL_PHOTOS:-8}
# The save's walk finds the add button at the end of a grid that scrolls: four photographs at least.
((walk_photos < 4)) && walk_photos=4
screen_wait=${QUIT_DRILL_SCREEN_SECONDS:-20}
walk_scale=${QUIT_DRILL_WALK_SCALE:-1}
declare -A walk_latest=([save]=3000 [password]=9000 [icloud-backup]=2000 [dropbox-backup]=2000
    [icloud-restore]=400 [dropbox-restore]=400)

RANDOM=$seed
# Job control: a program started in the background otherwise has SIGINT ignored from the start.
set -m
rm -rf "$work"
mkdir -p "$work"
data="$work/data"
# Every program the drill starts has a home of its own: the iCloud container, the Dropbox folder and
# the pictures folder live there, never in the home of whoever runs the drill. It is short and the
# same length wherever the drill runs: the Dropbox link page shows the folder's path, and a longer
# one wraps and moves the button the walk taps.
export HOME=$(mktemp -d /tmp/dv-qd.XXXXXX)
app="$work/app"
"$fixture" --out "$data" --seed "$seed" --whole-scans --install >"$work/fixture.log" 2>&1 || {
    echo "quit-drill: the fixture failed (see $work/fixture.log)"
    exit 1
}
"$samples" --data-dir "$app" --password "$pin" --scans 3 >"$work/samples.log" 2>&1 || {
    echo "quit-drill: the sample documents failed (see $work/samples.log)"
    exit 1
}

walk="$work/walk"
walk_home=$HOME
if ((walk_rounds > 0)) && ! "$samples" --data-dir "$walk" --password "$pin" --scans "$walk_scans" \
    --photos "$walk_photos" --pictures-folder "$walk_home/Pictures" >"$work/walk-samples.log" 2>&1; then
    echo "quit-drill: the sample documents of the walk rounds failed (see $work/walk-samples.log)"
    exit 1
fi

# A display of its own: Xvfb picks a free number and tells it on a descriptor.
xvfb_pid=
server_pid=
cleanup() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    # A run with faults keeps the home beside the rest of what it left, for a look.
    if [ "${faults:-1}" -eq 0 ]; then rm -rf "$HOME"; else mv "$HOME" "$work/home" 2>/dev/null; fi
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
"$drill" --serve "$host_folder" --rate "$rate" --seconds $(((work_rounds + walk_rounds + 2) * (bound + 30))) \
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

# Keys as the keyboard sends them (XTEST), to the window under the pointer: the program takes no
# keys another program sends its window (xdotool's --window).
type_into() {
    xdotool mousemove --window "$1" 2 2
    shift
    xdotool "$@"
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
    type_into "$window" type --delay 80 "$pin"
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

# -- walk rounds

# The screens a walk passes, each told by a crop of the window (pixels, at scale 2) that must match
# its picture in tests/data/quit-drill within a few pixels of where it was taken.
screens="$(cd "$(dirname "$0")/.." && pwd)/tests/data/quit-drill"
declare -A screen_crop=(
    [pin-sign-in]=470x40+85+198 [pin-current]=372x40+134+216 [pin-new]=480x40+80+198
    [pin-repeat]=580x40+30+216 [hint]=466x40+87+198 [pin-backup]=488x40+76+198
    [documents]=284x46+178+62 [templates-offer]=390x46+125+62 [package-offer]=150x46+245+62
    [backup-reminder]=424x38+108+502 [icloud-off]=570x66+35+210 [icloud-on]=340x36+150+316
    [dropbox-off]=570x66+35+552 [dropbox-link]=488x40+76+208 [backups-on]=340x36+150+658
    [settings]=194x46+223+62 [security]=248x46+196+62 [restore-alert]=410x40+115+438
    [card-page]=320x44+160+52 [scans-page]=160x50+240+45 [scan-editor]=150x46+461+62
    [add-scan]=190x48+75+1024 [add-scan-right]=190x48+375+1024 [photo-sheet]=344x40+148+952 [photo-picker]=210x46+210+62
)
shot="$work/shot.png"
take_shot() {
    import -window "$window" "$shot" 2>/dev/null
}
# Whether the last shot shows the screen: its crop found within 12 pixels, at most 2 % of its
# pixels off by more than a tenth.
shows() {
    local w h x y margin=12 found
    IFS='x+' read -r w h x y <<<"${screen_crop[$1]}"
    found=$(convert "$shot" -crop "$((w + 2 * margin))x$((h + 2 * margin))+$((x - margin))+$((y - margin))" \
        +repage png:- 2>/dev/null |
        compare -metric AE -fuzz 10% -subimage-search png:- "$screens/$1.png" null: 2>&1 | awk 'NR == 1 { print $1 }')
    [[ "$found" =~ ^[0-9]+$ ]] && ((found * 50 <= w * h))
}
# Waits up to `screen_wait` seconds for one of the screens and prints it; fails when none came or
# the program ended.
wait_screen() {
    local deadline=$((SECONDS + screen_wait)) name
    while ((SECONDS <= deadline)); do
        kill -0 "$pid" 2>/dev/null || return 1
        take_shot
        for name in "$@"; do
            shows "$name" && { echo "$name"; return 0; }
        done
        sleep 0.3
    done
    return 1
}
# One step of a walk: on screen FROM, does what follows (a tap, a swipe, typing) and waits for screen
# TO (or for any of several, named with spaces between; `reached` says which came). When FROM still
# shows, the program missed it: it is done again, twice at most. Any other screen fails the walk
# (`walk_problem` says where).
step() {
    local from=$1 to=$2 attempt
    shift 2
    for attempt in 1 2 3; do
        if ! wait_screen "$from" >/dev/null; then
            walk_problem="$from did not show"
            return 1
        fi
        "$@"
        # shellcheck disable=SC2086 # the names split at the spaces
        reached=$(wait_screen $to) && return 0
        take_shot
        if ! shows "$from"; then
            walk_problem="neither $from nor $to after $*"
            return 1
        fi
    done
    walk_problem="$to did not follow $from after three tries of $*"
    return 1
}
swipe_right() {
    xdotool mousemove --window "$window" 60 600 mousedown 1
    local i
    for i in 1 2 3 4 5 6 7 8 9 10; do
        xdotool mousemove --window "$window" $((60 + i * 50)) 600
        sleep 0.03
    done
    xdotool mouseup 1
}
scroll_down() {
    xdotool mousemove --window "$window" 320 600 click --repeat 80 --delay 10 5
}
# A PIN on the number pad; the pad is cleared first, so that a repeat after a lost digit types the
# PIN whole (a wrong PIN counts towards the self-destruction).
type_pin() {
    type_into "$window" key --delay 60 BackSpace BackSpace BackSpace BackSpace
    xdotool type --delay 80 "$1"
}
press() {
    tap "$window" "$1" "$2"
}

# The walks, from the document list to the screen where the next tap (or PIN) starts the work;
# `begin_work` is that tap.
walk_to_settings() {
    step documents settings press 24 43
}
walk_to_backups() {
    walk_to_settings && step settings backups-on press 160 167
}
# The grid of the document's scans, scrolled to its end, has the add button last: in the first
# column of a row of its own after an even number of scans, beside the last scan after an odd one.
# (With fewer than four scans the grid does not scroll and the button stands higher: the account
# starts with more.)
add_scan() {
    if [ "$reached" = add-scan ]; then
        step add-scan photo-sheet press 85 462
    else
        step add-scan-right photo-sheet press 235 462
    fi
}
walk_save() {
    step documents card-page press 86 140 &&
        step card-page scans-page swipe_right &&
        step scans-page scan-editor press 294 43 &&
        step scan-editor "add-scan add-scan-right" scroll_down &&
        add_scan &&
        step photo-sheet photo-picker press 160 486 &&
        begin_work=(press 41 105)
}
walk_password() {
    walk_to_settings &&
        step settings security press 160 121 &&
        step security pin-current press 160 121 &&
        step pin-current pin-new type_pin "$walk_pin" &&
        step pin-new pin-repeat type_pin "$walk_new_pin" &&
        step pin-repeat hint type_pin "$walk_new_pin" &&
        begin_work=(press 276 43)
}
walk_icloud_backup() {
    walk_to_backups && begin_work=(press 160 167)
}
walk_dropbox_backup() {
    walk_to_backups && begin_work=(press 160 338)
}
walk_icloud_restore() {
    walk_to_backups &&
        step backups-on restore-alert press 160 212 &&
        step restore-alert pin-backup press 227 346 &&
        begin_work=(type_pin "$walk_icloud_pin")
}
walk_dropbox_restore() {
    walk_to_backups &&
        step backups-on restore-alert press 160 383 &&
        step restore-alert pin-backup press 227 346 &&
        begin_work=(type_pin "$walk_dropbox_pin")
}

# The walk rounds' program: its own home (the iCloud container, the Dropbox folder and the pictures
# folder live there) and the template host as a folder.
start_walk_program() {
    HOME="$walk_home" "$program" --data-dir "$walk" --scale "$scale" --template-host "file://$(cd "$host_folder" && pwd)" \
        >"$1" 2>&1 </dev/null &
    pid=$!
    window=
    for _ in $(seq 2400); do
        window=$(window_of "$pid")
        [ -n "$window" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    [ -n "$window" ]
}

# What the audit found: the PIN the account opens with, its documents and pictures, and the PIN and
# pictures of each backup ("-" for none).
walk_state=
audit_walk() {
    local line status=0
    "$drill" --audit "$walk" --pin "$walk_pin" --pin "$walk_new_pin" --template-folder "$host_folder" \
        --icloud "$walk_home/iCloud" --dropbox "$walk_home/Dropbox/Apps/Dorvella" >>"$1" 2>&1 || status=1
    line=$(grep '^state: ' "$1" | tail -1)
    [ -n "$line" ] && walk_state=${line#state: }
    return $status
}
# Reads a state ("pin P documents D pictures N icloud P N dropbox P N") into the variables named
# with the prefix given.
read_state() {
    local -n into=$1
    local _p _d _n _ip _in _dp _dn
    read -r _ _p _ _d _ _n _ _ip _in _ _dp _dn <<<"$2"
    into=([pin]=$_p [documents]=$_d [pictures]=$_n [icloud-pin]=$_ip [icloud-pictures]=$_in
        [dropbox-pin]=$_dp [dropbox-pictures]=$_dn)
}
# Whether what the round left follows from the state before by the kind of work: the account and
# each backup either as they were or as the work makes them, whole (the audit looked at wholeness).
follows() {
    local kind=$1
    local -A was now
    read_state was "$2"
    read_state now "$3"
    local account_same=0 account_new=0 icloud_same=0 dropbox_same=0
    [ "${now[pin]}" = "${was[pin]}" ] && [ "${now[pictures]}" = "${was[pictures]}" ] && account_same=1
    [ "${now[icloud-pin]}" = "${was[icloud-pin]}" ] &&
        [ "${now[icloud-pictures]}" = "${was[icloud-pictures]}" ] && icloud_same=1
    [ "${now[dropbox-pin]}" = "${was[dropbox-pin]}" ] &&
        [ "${now[dropbox-pictures]}" = "${was[dropbox-pictures]}" ] && dropbox_same=1
    [ "${now[documents]}" = "${was[documents]}" ] || { echo "documents ${was[documents]} -> ${now[documents]}"; return 1; }
    case "$kind" in
    save)
        [ "${now[pin]}" = "${was[pin]}" ] && [ "${now[pictures]}" -ge "${was[pictures]}" ] &&
            [ "${now[pictures]}" -le $((was[pictures] + 1)) ] && account_new=1
        ;;
    password)
        [ "${now[pin]}" = "$walk_new_pin" ] && [ "${now[pictures]}" = "${was[pictures]}" ] && account_new=1
        ;;
    icloud-backup | dropbox-backup)
        local cloud=${kind%-backup}
        if [ "${now[$cloud-pin]}" = "${was[pin]}" ] && [ "${now[$cloud-pictures]}" = "${was[pictures]}" ]; then
            [ "$cloud" = icloud ] && icloud_same=1 || dropbox_same=1
        fi
        ;;
    icloud-restore | dropbox-restore)
        local cloud=${kind%-restore}
        [ "${now[pin]}" = "${was[$cloud-pin]}" ] && [ "${now[pictures]}" = "${was[$cloud-pictures]}" ] &&
            account_new=1
        ;;
    esac
    ((account_same || account_new)) || { echo "the account went from $2 to $3"; return 1; }
    ((icloud_same)) || { echo "the iCloud backup went from $2 to $3"; return 1; }
    ((dropbox_same)) || { echo "the Dropbox backup went from $2 to $3"; return 1; }
}
# Whether the work was under way when the quit came, for the counts: the store file not yet
# replaced (a save, a PIN change, a restore) or the backup's staging directory there.
account_dir() {
    find "$walk/Accounts" -mindepth 1 -maxdepth 1 -type d | head -1
}
store_inode() {
    stat -c %i "$(account_dir)/ob" 2>/dev/null
}
under_way() {
    case "$1" in
    *-backup) [ -d "$(account_dir)/Temp" ] ;;
    *) [ "$(store_inode)" = "$2" ] ;;
    esac
}
# Which phase of a PIN change the quit met: the pictures written again under the new PIN into
# "temp", or the swap (the old pictures set aside in "temp/im.old").
change_phase() {
    local temp
    temp="$(account_dir)/temp"
    if [ -d "$temp/im.old" ]; then
        echo swap
    elif [ -n "$(ls -A "$temp" 2>/dev/null)" ]; then
        echo prepare
    fi
}

declare -A first=() current=() kind_ways=()
walk_failures=0
max_walk_failures=${QUIT_DRILL_WALK_RETRIES:-$((3 + walk_rounds / 4))}
declare -A landed=()
if ((walk_rounds > 0)); then
    walk_pin=$pin
    walk_new_pin=1357
    # The first walk: the templates installed from the host, the reminder to make a backup answered
    # with yes, iCloud turned on, Dropbox linked, and one backup made in each.
    log="$work/walk-setup.log"
    if ! start_walk_program "$log"; then
        echo "quit-drill: no window for the first walk (see $log)"
        exit 1
    fi
    if ! { step pin-sign-in templates-offer type_pin "$walk_pin" &&
        step templates-offer package-offer press 160 431 &&
        step package-offer backup-reminder press 160 487 &&
        step backup-reminder icloud-off press 227 339 &&
        step icloud-off icloud-on press 276 121 &&
        step dropbox-off dropbox-link press 276 293 &&
        step dropbox-link backups-on press 160 236; }; then
        cp "$shot" "$work/walk-setup.png" 2>/dev/null
        echo "quit-drill: the first walk failed: $walk_problem (see $work/walk-setup.png)"
        exit 1
    fi
    # A backup's tap waits for the screen without the progress of the one before; a tap the
    # program missed is made again.
    for place in "iCloud/Dorvella 167" "Dropbox/Apps/Dorvella/AccountBackup 338"; do
        for _ in 1 2 3; do
            wait_screen backups-on >/dev/null && press 160 "${place#* }"
            for _ in $(seq $((screen_wait * 10))); do
                [ -f "$walk_home/${place% *}/ob" ] && [ ! -d "$(account_dir)/Temp" ] && break 2
                sleep 0.1
            done
        done
    done
    wait_screen backups-on >/dev/null
    end_program "$pid" TERM "$log" 0
    if [ -n "$problem" ] || ! audit_walk "$log"; then
        echo "quit-drill: the first walk's program ${problem:-left an account the audit faults} (see $log)"
        exit 1
    fi
    quits[TERM]=$((${quits[TERM]} - 1))
    read_state first "$walk_state"
    if [ "${first[icloud-pin]}" = - ] || [ "${first[dropbox-pin]}" = - ]; then
        echo "quit-drill: the first walk made no backup in each cloud ($walk_state; see $log)"
        exit 1
    fi
    rm -f "$log"
fi

# Each kind in turn; QUIT_DRILL_WALK_KINDS names fewer (to chase one fault).
read -r -a walk_kinds <<<"${QUIT_DRILL_WALK_KINDS:-save password icloud-backup dropbox-backup icloud-restore dropbox-restore}"
round=0
while ((round < walk_rounds)); do
    round=$((round + 1))
    log="$work/walk-$round.log"
    kind=${walk_kinds[$(((round - 1) % ${#walk_kinds[@]}))]}
    before=$walk_state
    read_state current "$before"
    walk_pin=${current[pin]}
    [ "$walk_pin" = 2468 ] && walk_new_pin=1357 || walk_new_pin=2468
    walk_icloud_pin=${current[icloud-pin]}
    walk_dropbox_pin=${current[dropbox-pin]}
    if ! start_walk_program "$log"; then
        kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        if display_refused "$log"; then
            round=$((round - 1))
            continue
        fi
        faults=$((faults + 1))
        echo "walk round $round ($kind): no window (log: $log)"
        continue
    fi
    begin_work=()
    walk_problem=
    if ! step pin-sign-in documents type_pin "$walk_pin" || ! "walk_${kind//-/_}"; then
        # No round: the program is quit at rest and must have left the data as they were.
        walk_failures=$((walk_failures + 1))
        cp "$shot" "$work/walk-failed-$walk_failures.png" 2>/dev/null
        echo "walk round $round ($kind): the walk failed ($walk_problem); the round is made again" \
            "(screen: $work/walk-failed-$walk_failures.png)"
        end_program "$pid" TERM "$log" 0
        quits[TERM]=$((${quits[TERM]} - 1))
        if [ -z "$problem" ] && ! audit_walk "$log"; then
            problem="the audit faults what a quit at rest left"
        elif [ -z "$problem" ] && ! why=$(follows none "$before" "$walk_state"); then
            problem="a quit at rest changed the data: $why"
        fi
        if [ -n "$problem" ] || ((walk_failures > max_walk_failures)); then
            faults=$((faults + 1))
            echo "walk round $round ($kind): ${problem:-more than $max_walk_failures walks failed} (log: $log)"
            walk_state=$before
            continue
        fi
        rm -f "$log"
        round=$((round - 1))
        continue
    fi
    inode=$(store_inode)
    "${begin_work[@]}"
    window_ms=$((walk_latest[$kind] * walk_scale))
    wait_ms=$((RANDOM * 32768 + RANDOM))
    wait_ms=$((wait_ms % window_ms))
    if [ "$kind" = password ] && ((RANDOM % 3 == 0)); then
        # The cancel button, at a random instant of the change; the quit follows within 1.5 s.
        sleep_ms "$wait_ms"
        press 40 43
        wait_ms=$((RANDOM % (1500 * walk_scale)))
        kinds[password-cancelled]=$((${kinds[password-cancelled]:-0} + 1))
    fi
    sleep_ms "$wait_ms"
    under_way "$kind" "$inode" && landed[$kind]=$((${landed[$kind]:-0} + 1))
    if [ "$kind" = password ]; then
        phase=$(change_phase)
        [ -n "$phase" ] && landed[$phase]=$((${landed[$phase]:-0} + 1))
    fi
    way=${ways[$((RANDOM % ${#ways[@]}))]}
    end_program "$pid" "$way" "$log" "$wait_ms"
    kinds[$kind]=$((${kinds[$kind]:-0} + 1))
    kind_ways[$kind-$way]=$((${kind_ways[$kind-$way]:-0} + 1))
    if [ -z "$problem" ] && ! audit_walk "$log"; then
        problem="what $way at ${wait_ms}ms left does not hold (see the audit's lines)"
    elif [ -z "$problem" ] && ! why=$(follows "$kind" "$before" "$walk_state"); then
        problem="what $way at ${wait_ms}ms left does not follow: $why"
    fi
    if [ -n "$problem" ]; then
        faults=$((faults + 1))
        echo "walk round $round ($kind): $problem (log: $log)"
    else
        count_x_errors "$log"
        rm -f "$log"
    fi
done

# The next start clears what a quit left half-written; one more start and quit must leave no
# temporary file behind, in any data directory.
folders=("$data" "$app")
((walk_rounds > 0)) && folders+=("$walk")
for folder in "${folders[@]}"; do
    HOME="$walk_home" "$program" --data-dir "$folder" >"$work/last.log" 2>&1 </dev/null &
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

if ((walk_rounds > 0)) && ! audit_walk "$work/audit.log"; then
    faults=$((faults + 1))
    echo "the last audit of the walk rounds' account found faults (see $work/audit.log)"
fi
if ((walk_rounds > 0)); then
    line="walk rounds:"
    for kind in "${walk_kinds[@]}"; do
        line+=" $kind ${kinds[$kind]:-0} (under way at the quit ${landed[$kind]:-0};"
        for way in "${ways[@]}"; do
            line+=" $way ${kind_ways[$kind-$way]:-0}"
        done
        line+=")"
    done
    echo "$line; PIN changes cancelled ${kinds[password-cancelled]:-0}, met while writing the pictures" \
        "${landed[prepare]:-0}, while swapping them ${landed[swap]:-0}; walks failed and made again $walk_failures"
fi
installed=$(awk '{ total += $6 } END { print total + 0 }' "$work/audits" 2>/dev/null)
echo "quit drill: $start_rounds start rounds, $work_rounds work rounds (downloads ${kinds[download]:-0}," \
    "alerts ${kinds[alert]:-0}), $walk_rounds walk rounds; SIGTERM ${quits[TERM]:-0}, SIGINT ${quits[INT]:-0}, window closed" \
    "${quits[CLOSE]:-0}, SIGKILL ${quits[KILL]:-0}; templates found installed after work rounds $installed;" \
    "display refused $refusals start(s); X errors passed over $x_errors; $faults fault(s); work in $work"
[ "$faults" -eq 0 ] && rm -rf "$work"
[ "$faults" -eq 0 ]
