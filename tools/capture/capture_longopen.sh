#!/usr/bin/env bash
# Screenshots of the real program opening a generated document of 50,000 pages under a
# virtual X server: the screen taken again and again while the program reads the page tree
# (the window keeps drawing, the ribbon tab under the mouse lights up) and the first page
# shown after it.
#   tools/capture/capture_longopen.sh [build-dir] [output-dir]
# Writes longopen_reading.png (the last screen taken before the first page was painted, with
# the time into the start it was taken at in longopen_reading.txt) and longopen_shown.png
# (default: build/capture).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
. "$root/tools/capture/capture_lib.sh"
capture_build zu_capture_shell PDFQuillmark2 bench_scale
capture_work
"$bdir/tests/program/bench_scale" --write 50000 "$work/long.pdf"
cat > "$work/run.sh" <<'SH'
set -eu
program=$1 document=$2 outdir=$3 grabber=$4 work=$5
start=$(date +%s%N)
"$program" "$document" 2> "$work/log" &
pid=$!
# Until the window shows, then the mouse over a ribbon tab: it lights up only when the
# window answers.
for _ in $(seq 200); do
  xdotool search --name "PDF Quillmark Plus 2" > /dev/null 2>&1 && break
  sleep 0.01
done
xdotool mousemove 197 44
n=0
while ! grep -q "first page painted" "$work/log" && [ "$n" -lt 100 ]; do
  "$grabber" --grab-screen "$work/frame.png"
  taken=$(( ($(date +%s%N) - start) / 1000000 ))
  if ! grep -q "first page painted" "$work/log"; then
    cp "$work/frame.png" "$outdir/longopen_reading.png"
    echo "taken ${taken} ms after the start, before the first page was painted" \
      > "$outdir/longopen_reading.txt"
  fi
  n=$((n + 1))
done
sleep 1.5
"$grabber" --grab-screen "$outdir/longopen_shown.png"
kill -TERM "$pid"
wait "$pid" || true
SH
rm -f "$outdir/longopen_reading.png" "$outdir/longopen_reading.txt"
QT_LOGGING_RULES="zu.startup.info=true" capture_xvfb 1280x800 bash "$work/run.sh" \
  "$bdir/program/PDFQuillmark2" "$work/long.pdf" "$outdir" "$bdir/tests/shell/zu_capture_shell" \
  "$work"
cat "$outdir/longopen_reading.txt" 2> /dev/null || echo "no screen was taken before the first page"
echo "$outdir/longopen_reading.png $outdir/longopen_shown.png"
