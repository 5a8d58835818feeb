#!/usr/bin/env bash
# Screenshot of a page with header, footer and watermark: the texts are written into a
# three-page document by the program's own run, then the real program opens the saved file
# under a virtual X server.
#   tools/capture/capture_documentwidetext.sh [build-dir] [output-dir]
# Writes documentwidetext_program.png and, with the footer's box opened in the hand editor,
# documentwidetext_program_footerbox.png; default output folder build/capture.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
. "$root/tools/capture/capture_lib.sh"
capture_build zu_capture_documentwidetext zu_capture_shell PDFQuillmark2
capture_work
QT_QPA_PLATFORM=offscreen "$bdir/tests/templates/zu_capture_documentwidetext" "$work/HeaderFooterWatermark.pdf"
cat > "$work/steps.sh" <<'SH'
"$grabber" --grab-screen "$picture"
focus_window
# "Hand (Editor)" in the ribbon's Tools group, then a click on the footer of the first page.
xdotool mousemove 76 96 click 1
sleep 0.5
xdotool mousemove 880 952
sleep 0.3
xdotool click 1
sleep 1.5
"$grabber" --grab-screen "${picture%.png}_footerbox.png"
SH
capture_program 1280x1000 "$work/HeaderFooterWatermark.pdf" "$outdir/documentwidetext_program.png" "$work/steps.sh"
ls "$outdir"/documentwidetext_*.png
