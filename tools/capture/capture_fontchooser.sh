#!/usr/bin/env bash
# Screenshots of the real program's font choosers, driven with the mouse and the keyboard: a
# text box typed into before and after a family is picked from the Edit tab's chooser and a
# style from its style list, and a note's pop-up text typed into after a family is picked from
# the Comment tab's list of the font database's families.
#   tools/capture/capture_fontchooser.sh [build-dir] [output-dir]
# Writes fontchooser_textbox.png, fontchooser_popup_list.png and fontchooser_popup.png
# (default: build/capture).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
. "$root/tools/capture/capture_lib.sh"
capture_build zu_capture_shell PDFQuillmark2
capture_work
capture_text_pdf "$work/fonts.pdf" 760 "Font choosers" "Keys reach the text after a pick."
# The places are those of the window at 1280 x 800: the ribbon's tabs, the Edit tab's text
# area tool and font chooser, the Comment tab's note tool and pop-up text font list.
cat > "$work/steps.sh" <<STEPS
openbox >/dev/null 2>&1 &
sleep 1
focus_window
xdotool mousemove 338 44 click 1
sleep 0.5
xdotool mousemove 178 90 click 1
sleep 0.5
drag_mouse 480 300 820 400
sleep 1
xdotool type --delay 50 "Before "
xdotool mousemove 570 78 click 1
sleep 1
xdotool type --delay 50 "DejaVu Serif"
sleep 0.5
xdotool mousemove 540 121 click 1
sleep 1
xdotool type --delay 50 "serif "
xdotool mousemove 686 78 click 1
sleep 1
xdotool key Down Return
sleep 1
xdotool type --delay 50 "bold"
sleep 1
"\$grabber" --grab-screen "$outdir/fontchooser_textbox.png"
xdotool mousemove 197 44 click 1
sleep 0.5
xdotool mousemove 261 95 click 1
sleep 0.5
xdotool mousemove 500 500 click 1
sleep 1
xdotool type --delay 50 "Note "
xdotool mousemove 1025 78 click 1
sleep 1
xdotool type --delay 50 "Serif"
sleep 0.5
"\$grabber" --grab-screen "$outdir/fontchooser_popup_list.png"
xdotool mousemove 995 121 click 1
sleep 1
xdotool type --delay 50 "in serif"
sleep 1
"\$grabber" --grab-screen "$outdir/fontchooser_popup.png"
STEPS
capture_program 1280x800 "$work/fonts.pdf" "$outdir/fontchooser_textbox.png" "$work/steps.sh" "${FONTCHOOSER_LOG:-$work/log}"
ls "$outdir"/fontchooser_*.png
