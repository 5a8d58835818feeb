#!/usr/bin/env bash
# A screenshot of the real program after Select all with the text select tool on a document
# (R's reference manual when given none), with the program's resident memory at the start,
# after Select all and after Deselect all.
#   tools/capture/capture_select_all.sh [build-dir] [output-dir] [document]
# Writes select_all.png and select_all_rss.txt (default: build/capture).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
document=${3:-/usr/share/R/doc/manual/refman.pdf}
. "$root/tools/capture/capture_lib.sh"
capture_build zu_capture_shell PDFQuillmark2
capture_work
cp "$document" "$work/document.pdf"
rss="$outdir/select_all_rss.txt"
: > "$rss"
cat > "$work/steps.sh" <<STEPS
openbox >/dev/null 2>&1 &
sleep 1
focus_window
rss() { awk '/VmRSS/ { printf "%.0f MB", \$2 / 1024 }' /proc/\$pid/status; }
echo "start: \$(rss)" >> "$rss"
# The ribbon's "Select text" tool, then a click on the page gives the view the keyboard.
xdotool mousemove 60 122 click 1
sleep 1
xdotool mousemove 640 250 click 1
sleep 1
xdotool key --clearmodifiers ctrl+a
sleep 4
echo "after select all: \$(rss)" >> "$rss"
"\$grabber" --grab-screen "$outdir/select_all.png"
xdotool key --clearmodifiers ctrl+d
sleep 2
echo "after deselect all: \$(rss)" >> "$rss"
STEPS
capture_program 1280x800 "$work/document.pdf" "$outdir/select_all.png" "$work/steps.sh" "${SELECT_ALL_LOG:-$work/log}"
cat "$rss"
ls "$outdir"/select_all.png
