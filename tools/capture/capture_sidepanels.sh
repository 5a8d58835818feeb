#!/usr/bin/env bash
# Screenshots of the real program's side menus as a document opens and as the user goes on:
# the start (the thumbnails on the left, the quick access tiles with their shadows on the
# right), a tile under the mouse (its shadow kept), and the comments panel opened from the
# left button bar.
#   tools/capture/capture_sidepanels.sh [build-dir] [output-dir]
# Writes sidepanels_start.png, sidepanels_hover.png and sidepanels_comments.png
# (default: build/capture).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
. "$root/tools/capture/capture_lib.sh"
capture_build zu_capture_shell PDFQuillmark2
capture_work
capture_text_pdf "$work/panels.pdf" 760 "Side menus" "Tiles keep their shadows."
# The places are those of the window at 1280 x 800: the first quick access tile and the
# comments button of the left bar.
cat > "$work/steps.sh" <<STEPS
openbox >/dev/null 2>&1 &
sleep 1
focus_window
"\$grabber" --grab-screen "$outdir/sidepanels_start.png"
xdotool mousemove ${SIDEPANELS_TILE:-1188 490}
sleep 1
"\$grabber" --grab-screen "$outdir/sidepanels_hover.png"
xdotool mousemove ${SIDEPANELS_COMMENTS:-24 253} click 1
sleep 1
"\$grabber" --grab-screen "$outdir/sidepanels_comments.png"
STEPS
capture_program 1280x800 "$work/panels.pdf" "$outdir/sidepanels_start.png" "$work/steps.sh"
ls "$outdir"/sidepanels_*.png
