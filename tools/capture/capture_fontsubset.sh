#!/usr/bin/env bash
# Screenshots of the real program writing CJK characters in a text box and showing them again
# from the saved file, whose font is the subset of the glyphs drawn, under a virtual X server:
# the "Edit" tab's "Text area" tool drags a box, four CJK characters are typed into it, a click
# beside the box leaves it and Ctrl+S saves the file in place; the program is started again on
# the saved file. pdffonts' table of the saved file and the sizes go beside the pictures.
#   tools/capture/capture_fontsubset.sh [build-dir] [output-dir] [steps: edit-tab-x y text-area-x y drag x1 y1 x2 y2]
# Writes fontsubset_typed.png, fontsubset_reopened.png and fontsubset_fonts.txt (default:
# build/capture).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
steps=${3:-"338 44 178 95 472 270 800 400"}
. "$root/tools/capture/capture_lib.sh"
capture_build zu_capture_shell PDFQuillmark2
capture_work
capture_text_pdf "$work/letter.pdf" 760 "Letter to the scriptorium" "Please add your notes in the box below."
before=$(stat -c %s "$work/letter.pdf")
cat > "$work/steps.sh" <<'SH'
read -r tx ty ax ay x1 y1 x2 y2 <<< "$STEPS"
focus_window
xdotool mousemove "$tx" "$ty" click 1
sleep 0.7
xdotool mousemove "$ax" "$ay" click 1
sleep 0.5
drag_mouse "$x1" "$y1" "$x2" "$y2"
sleep 0.7
xdotool type --delay 120 "汉字编辑"
sleep 0.8
xdotool mousemove 1000 650 click 1
sleep 0.8
"$grabber" --grab-screen "$OUTDIR/fontsubset_typed.png"
xdotool key ctrl+s
sleep 3
SH
STEPS="$steps" OUTDIR="$outdir" capture_program 1280x800 "$work/letter.pdf" "$outdir/fontsubset_typed.png" "$work/steps.sh"
{
  echo "before: $before bytes, saved: $(stat -c %s "$work/letter.pdf") bytes"
  pdffonts "$work/letter.pdf"
  echo "pdftotext:"
  pdftotext "$work/letter.pdf" -
} > "$outdir/fontsubset_fonts.txt"
capture_program 1280x800 "$work/letter.pdf" "$outdir/fontsubset_reopened.png"
echo "$outdir/fontsubset_typed.png $outdir/fontsubset_reopened.png $outdir/fontsubset_fonts.txt"
