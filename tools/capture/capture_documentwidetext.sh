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
cmake --build "$bdir" -j4 --target zu_capture_documentwidetext zu_capture_shell PDFQuillmark2
mkdir -p "$outdir"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
export HOME="$work" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" \
  XDG_RUNTIME_DIR="$work/runtime" TMPDIR="$work"
QT_QPA_PLATFORM=offscreen "$bdir/tests/templates/zu_capture_documentwidetext" "$work/HeaderFooterWatermark.pdf"
cat > "$work/steps.sh" <<'SH'
"$grabber" --grab-screen "$picture"
window=$(xdotool search --name "PDF Quillmark Plus 2$" | head -1)
xdotool windowfocus --sync "$window"
# "Hand (Editor)" in the ribbon's Tools group, then a click on the footer of the first page.
xdotool mousemove 76 96 click 1
sleep 0.5
xdotool mousemove 880 952
sleep 0.3
xdotool click 1
sleep 1.5
"$grabber" --grab-screen "${picture%.png}_footerbox.png"
SH
env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb QT_LOGGING_RULES="zu.startup.info=true" \
  xvfb-run -a -s "-screen 0 1280x1000x24" bash "$root/tools/capture/run_program.sh" \
  "$bdir/program/PDFQuillmark2" "$work/HeaderFooterWatermark.pdf" "$outdir/documentwidetext_program.png" \
  "$work/log" "$bdir/tests/shell/zu_capture_shell" "$work/steps.sh"
ls "$outdir"/documentwidetext_*.png
