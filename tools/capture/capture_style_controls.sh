#!/usr/bin/env bash
# Screenshot of the real program with a rectangle drawn by the user and selected, the Comment
# tab's Style controls showing its stroke colour and, after the width box was set to 5 pt,
# its new width: style_controls_rectangle.png (and style_controls_drawn.png before the width
# change). The mouse and keys go through the X server as a user's would.
#   tools/capture/capture_style_controls.sh [build-dir] [output-dir]
# Writes the PNG files into output-dir (default: build/capture).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
. "$root/tools/capture/capture_lib.sh"

if [ "${1:-}" = "--inside" ]; then
  # Runs under xvfb-run: PROGRAM DOCUMENT OUTDIR LOG GRABBER
  program=$2 document=$3 outdir=$4 log=$5 grabber=$6
  capture_session_start "$program" "$document" "$log"
  # The window fills the screen of 1280 x 900 pixels; the ribbon's places are fixed there.
  xdotool mousemove 197 44 click 1          # the Comment tab
  sleep 0.8
  xdotool mousemove 424 96 click 1          # Shapes: rectangle
  sleep 0.5
  xdotool mousemove 420 240
  xdotool mousedown 1
  for x in 450 500 550 600 650; do
    xdotool mousemove "$x" $((240 + (x - 420) / 8))
    sleep 0.05
  done
  xdotool mousemove 650 268
  sleep 0.1
  xdotool mouseup 1                         # the hand tool comes back with it selected
  xdotool mousemove 800 600
  sleep 0.8
  "$grabber" --grab-screen "$outdir/style_controls_drawn.png"
  xdotool mousemove 780 95 click --repeat 3 1   # the stroke width box
  sleep 0.2
  xdotool key ctrl+a type "5"
  xdotool key Return
  xdotool mousemove 800 600
  sleep 0.8
  "$grabber" --grab-screen "$outdir/style_controls_rectangle.png"
  capture_session_end
  exit 0
fi

bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
capture_build zu_capture_shell PDFQuillmark2
capture_work
outdir=$(cd "$outdir" && pwd)
# One page with two lines of text; qpdf writes the cross-reference table.
content='BT /F1 24 Tf 72 720 Td (Review notes) Tj ET BT /F1 12 Tf 72 690 Td (The rectangle marks the passage to check.) Tj ET'
{
  printf '%%PDF-1.7\n'
  printf '1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n'
  printf '2 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n'
  printf '3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R '
  printf '/Resources << /Font << /F1 5 0 R >> >> >>\nendobj\n'
  printf '4 0 obj\n<< /Length %d >>\nstream\n%s\nendstream\nendobj\n' "${#content}" "$content"
  printf '5 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>\nendobj\n'
  printf 'trailer\n<< /Root 1 0 R >>\n%%%%EOF\n'
} > "$work/draft.pdf"
qpdf "$work/draft.pdf" "$work/review.pdf" || [ $? -eq 3 ]
QT_LOGGING_RULES="zu.startup.info=true" capture_xvfb 1280x900 bash "$0" --inside "$bdir/program/PDFQuillmark2" \
  "$work/review.pdf" "$outdir" "$work/log" "$bdir/tests/shell/zu_capture_shell"
echo "$outdir/style_controls_drawn.png"
echo "$outdir/style_controls_rectangle.png"
