#!/usr/bin/env bash
# Screenshots of the sign and stamp template editors and of a page with placed stamps and
# signs, under a virtual X server: first the parts wired as the program wires them (a main
# window with a document tab), then the real program on the saved document, driven as a user
# drives it: a half transparent stamp put over the page's blue square, the sign editor typing a
# text sign, the stamp editor with a text added and dragged onto its preview.
#   tools/capture/capture_templates.sh [build-dir] [output-dir]
# Writes templates_sign_editor.png, templates_sign_editor_text.png, templates_stamp_editor.png,
# templates_page.png, templates_program.png, templates_program_stamp.png,
# templates_program_sign_editor.png and templates_program_stamp_editor.png; default output
# folder build/capture.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
. "$root/tools/capture/capture_lib.sh"
capture_build zu_capture_templates zu_capture_shell PDFQuillmark2
capture_work
capture_xvfb 1280x800 "$bdir/tests/templates/zu_capture_templates" "$work"
cp "$work"/templates_*.png "$outdir/"
capture_program 1280x1000 "$work/StampedAndSigned.pdf" "$outdir/templates_program.png"

# The real program again, on a fresh profile, with the steps of a user (1280 x 800 screen).
rm -rf "$work/data" "$work/config" "$work/Documents"
cat > "$work/steps.sh" <<'STEPS'
# Comment tab, the stamp button's "Not approved", a click on the blue square; then the hand.
xdotool mousemove 197 44 click 1 sleep 1 mousemove 510 95 click 1 sleep 1 mousemove 536 214 click 1 sleep 1
xdotool mousemove 470 735 sleep 0.5 click 1 sleep 1.5 mousemove 700 600 click 1 sleep 1
"$grabber" --grab-screen "${picture%.png}_stamp.png"
# Edit tab, the sign button's "New"; "Text sign", a click into the sign area and the name typed.
xdotool mousemove 338 44 click 1 sleep 1 mousemove 1085 95 click 1 sleep 1 mousemove 1077 174 click 1 sleep 2
xdotool mousemove 309 230 click 1 sleep 0.5 mousemove 538 470 click 1 sleep 0.5 type --delay 60 "Ann Smith"
sleep 1
"$grabber" --grab-screen "${picture%.png}_sign_editor.png"
xdotool mousemove 1037 635 click 1 sleep 1
# Comment tab, the stamp button's "New"; the Text page, a text typed and added, then dragged
# by the mouse into the stamp and the Shape page opened.
xdotool mousemove 197 44 click 1 sleep 1 mousemove 510 95 click 1 sleep 1 mousemove 503 463 click 1 sleep 2
xdotool mousemove 337 145 click 1 sleep 1 mousemove 1000 247 click 1 sleep 0.5 type --delay 60 "RECEIVED"
xdotool mousemove 1067 277 click 1 sleep 1
xdotool mousemove 416 466 mousedown 1 sleep 0.3 mousemove 430 474 sleep 0.3 mousemove 452 484 sleep 0.3 mouseup 1
sleep 0.5
xdotool mousemove 260 145 click 1 sleep 1
"$grabber" --grab-screen "${picture%.png}_stamp_editor.png"
xdotool mousemove 867 145 click 1 sleep 1
STEPS
capture_program 1280x800 "$work/StampedAndSigned.pdf" "$outdir/templates_program.png" "$work/steps.sh" "$work/log2"
ls "$outdir"/templates_*.png
