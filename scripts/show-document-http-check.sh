#!/bin/sh
# `dorvella --show-document` with an http template host draws the same page as with a file://
# host (and not the blank screen of no template): the headless picture is taken after the download has been installed.
# Usage: show-document-http-check.sh DORVELLA TEMPLATE_HOST_DIR DOCUMENT_JSON SCRATCH_DIR
# Exits 77 (skipped) without python3 for the loopback server.
set -eu
program=$1 hostdir=$2 document=$3 scratch=$4
command -v python3 >/dev/null || { echo "no python3 for the loopback server: skipped"; exit 77; }
rm -rf "$scratch" && mkdir -p "$scratch"
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$hostdir" >"$scratch/server.log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null' EXIT
port=
for _ in $(seq 1 100); do
    port=$(sed -n 's/.*port \([0-9][0-9]*\).*/\1/p' "$scratch/server.log" | head -n1)
    [ -n "$port" ] && break
    sleep 0.1
done
[ -n "$port" ] || { echo "the loopback server did not start"; cat "$scratch/server.log"; exit 1; }
"$program" --data-dir "$scratch/file" --show-document "$document" --headless \
    --template-host "file://$hostdir" --screenshot "$scratch/file.png" >"$scratch/file.log" 2>&1
"$program" --data-dir "$scratch/none" --show-document "$document" --headless \
    --template-host "file://$scratch/no-host" --screenshot "$scratch/none.png" >"$scratch/none.log" 2>&1
"$program" --data-dir "$scratch/http" --show-document "$document" --headless \
    --template-host "http://127.0.0.1:$port" --screenshot "$scratch/http.png" >"$scratch/http.log" 2>&1
grep -q ' 200 ' "$scratch/server.log" || { echo "nothing was downloaded"; cat "$scratch/server.log"; exit 1; }
! cmp -s "$scratch/file.png" "$scratch/none.png" || { echo "the file:// host's page was not drawn"; exit 1; }
cmp -s "$scratch/file.png" "$scratch/http.png" || { echo "the http host's page differs: $scratch/http.png"; exit 1; }
echo "the same page from both hosts"
