#!/usr/bin/env bash
# Screenshots of the real program with search hits and a text selection, under a virtual X
# server: Ctrl+F and F3 find the typed word, then the text select tool drags over two lines.
#   tools/capture/capture_textselect.sh [build-dir] [output-dir] [drag: x1 y1 x2 y2]
# Writes text_search_hit.png and text_selection.png (default: build/capture).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
drag=${3:-"588 258 612 302"}
. "$root/tools/capture/capture_lib.sh"
capture_build zu_capture_shell PDFQuillmark2
capture_work
capture_text_pdf "$work/notes.pdf" 740 "Field notes on the quill and the ink" \
  "The quill was cut from a goose feather and dipped" \
  "into oak gall ink; a good quill lasts a week of" \
  "writing before it needs a fresh cut. Scribes kept" \
  "several at hand and sharpened each quill often."
cat > "$work/steps.sh" <<'SH'
read -r x1 y1 x2 y2 <<< "$DRAG"
focus_window
xdotool key ctrl+f
sleep 0.3
xdotool type --delay 30 "quill"
xdotool key F3
sleep 0.5
xdotool key F3
sleep 1
"$grabber" --grab-screen "$OUTDIR/text_search_hit.png"
xdotool key alt+3
sleep 0.5
drag_mouse "$x1" "$y1" "$x2" "$y2"
sleep 1
"$grabber" --grab-screen "$OUTDIR/text_selection.png"
SH
DRAG="$drag" OUTDIR="$outdir" capture_program 1280x800 "$work/notes.pdf" "$outdir/text_search_hit.png" "$work/steps.sh"
echo "$outdir/text_search_hit.png $outdir/text_selection.png"
