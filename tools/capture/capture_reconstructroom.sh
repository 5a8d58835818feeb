#!/usr/bin/env bash
# Screenshots of the real program adding a word to a rebuilt line, under a virtual X server:
# the first line of a paragraph is dragged over with Edit -> "Reconstruct" (the font question
# answered with Return), the box is clicked into, and Home
# and "very " are typed. The longer line wraps, the page's next line lies right below: after a
# click beside the box the program says once that the text no longer fits, and once that is
# answered the page shows the line in its box and the next line untouched. Ctrl+S saves, and poppler's picture of the
# saved page is kept beside them.
#   tools/capture/capture_reconstructroom.sh [build-dir] [output-dir]
# Writes reconstructroom_question.png, reconstructroom_typed.png, reconstructroom_told.png,
# reconstructroom_left.png and reconstructroom_saved.png
# (default: build/capture).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
. "$root/tools/capture/capture_lib.sh"
capture_build zu_capture_shell PDFQuillmark2
capture_work
PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$root/tools/capture" python3 - "$work/paragraph.pdf" <<'PY'
import sys
from capture_pdf import write_pdf
content = (b"BT /F1 14 Tf 72 700 Td (The quick brown fox jumps over the lazy dog again) Tj "
           b"0 -16 Td (and runs into the woods where the foxes wait.) Tj ET\n")
objs = ["<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        None,
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"]
write_pdf(sys.argv[1], objs, content)
PY
cat > "$work/steps.sh" <<'SH'
focus_window
sleep 0.5
# The Edit tab, its Reconstruct tool, a drag over the first line, Return to the question.
click_at 338 44
click_at 256 100
drag_mouse 466 257 712 269
sleep 1.5
"$grabber" --grab-screen "$OUTDIR/reconstructroom_question.png"
xdotool key --clearmodifiers Return
sleep 1.5
click_at 520 264
click_at 520 264
xdotool key --clearmodifiers Home
xdotool type --delay 80 "very "
sleep 1.5
"$grabber" --grab-screen "$OUTDIR/reconstructroom_typed.png"
click_at 640 600
sleep 0.7
"$grabber" --grab-screen "$OUTDIR/reconstructroom_told.png"
xdotool key --clearmodifiers Return
xdotool mousemove 5 790
sleep 0.7
"$grabber" --grab-screen "$OUTDIR/reconstructroom_left.png"
xdotool key --clearmodifiers ctrl+s
sleep 2
pdftoppm -r 100 -png -singlefile "$document" "$OUTDIR/reconstructroom_saved"
pdftotext "$document" - >> "$log" 2>&1 || true
SH
OUTDIR="$outdir" capture_program 1280x800 "$work/paragraph.pdf" "$outdir/reconstructroom_typed.png" \
  "$work/steps.sh"
echo "$outdir/reconstructroom_typed.png $outdir/reconstructroom_left.png $outdir/reconstructroom_saved.png"
