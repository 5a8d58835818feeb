#!/usr/bin/env bash
# Screenshots of the real program blackening a line, under a virtual X server: the blacken
# tool (Start -> Blackening -> "Blacken text") is picked in the ribbon, and the mouse drags
# over the second line of the page. The selected characters leave the page and black boxes
# take their place.
#   tools/capture/capture_blacken.sh [build-dir] [output-dir] [tool: x y] [drag: x1 y1 x2 y2]
# Writes blacken_before.png and blacken_line.png (default: build/capture).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
tool=${3:-"1188 575"}
drag=${4:-"514 257 625 258"}
. "$root/tools/capture/capture_lib.sh"
capture_build zu_capture_shell PDFQuillmark2
capture_work
capture_text_pdf "$work/minutes.pdf" 740 "Minutes of the board meeting" \
  "Account 4711-0815 of Jane Roe holds the reserve" \
  "The reserve covers the costs of the coming year" \
  "and the board thanks the treasurer for the report."
cat > "$work/steps.sh" <<'SH'
read -r tx ty <<< "$TOOL"
read -r x1 y1 x2 y2 <<< "$DRAG"
focus_window
sleep 0.5
"$grabber" --grab-screen "$OUTDIR/blacken_before.png"
if [ "$tx" != 0 ]; then
  xdotool mousemove "$tx" "$ty" click 1
  sleep 0.5
  drag_mouse "$x1" "$y1" "$x2" "$y2"
  sleep 1.5
  xdotool mousemove 5 790
  sleep 0.5
  "$grabber" --grab-screen "$OUTDIR/blacken_line.png"
fi
SH
TOOL="$tool" DRAG="$drag" OUTDIR="$outdir" \
  capture_program 1280x800 "$work/minutes.pdf" "$outdir/blacken_before.png" "$work/steps.sh"
echo "$outdir/blacken_before.png $outdir/blacken_line.png"
