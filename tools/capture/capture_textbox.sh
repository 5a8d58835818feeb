#!/usr/bin/env bash
# Screenshot of the real program with a text box being edited, under a virtual X server: the
# "Edit" tab's "Text area" tool drags a box on the page, text is typed into it, a word is
# selected with the keyboard.
#   tools/capture/capture_textbox.sh [build-dir] [output-dir] [steps: edit-tab-x y text-area-x y drag x1 y1 x2 y2]
# Writes textbox_editing.png (default: build/capture).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
steps=${3:-"338 44 178 95 472 270 800 400"}
. "$root/tools/capture/capture_lib.sh"
capture_build zu_capture_shell PDFQuillmark2
capture_work
capture_text_pdf "$work/letter.pdf" 760 "Letter to the scriptorium" "Please add your notes in the box below."
cat > "$work/steps.sh" <<'SH'
read -r tx ty ax ay x1 y1 x2 y2 <<< "$STEPS"
focus_window
"$grabber" --grab-screen "$OUTDIR/textbox_start.png"
if [ "$tx" != 0 ]; then
  xdotool mousemove "$tx" "$ty" click 1
  sleep 0.7
  "$grabber" --grab-screen "$OUTDIR/textbox_edit_tab.png"
fi
if [ "$ax" != 0 ]; then
  xdotool mousemove "$ax" "$ay" click 1
  sleep 0.5
  drag_mouse "$x1" "$y1" "$x2" "$y2"
  sleep 0.7
  xdotool type --delay 40 "Notes on the quill: cut fresh each week."
  xdotool key Return
  xdotool type --delay 40 "Ink from oak galls."
  sleep 0.3
  xdotool key ctrl+Home shift+ctrl+Right shift+ctrl+Right
  sleep 0.8
  "$grabber" --grab-screen "$OUTDIR/textbox_editing.png"
fi
SH
STEPS="$steps" OUTDIR="$outdir" capture_program 1280x800 "$work/letter.pdf" "$outdir/textbox_start.png" "$work/steps.sh"
echo "$outdir/textbox_editing.png"
