#!/usr/bin/env bash
# Screenshots of the real program rebuilding a whole page of a manual set by TeX, under a
# virtual X server: page 40 of octave's manual (tools/bench/fetch-manuals.sh) on its own, the
# Edit tab's Reconstruct tool dragged over all its text, the font mapping answered with
# Return, Ctrl+S. The mapping keeps the serif, typewriter and bold faces; poppler's picture
# of the saved page and pdftotext's text of it are kept beside the screenshots, and the text is
# compared with the original's.
#   tools/capture/capture_reconstructmanual.sh [build-dir] [output-dir] [manual] [page]
# Writes reconstructmanual_mapping.png, reconstructmanual_rebuilt.png,
# reconstructmanual_saved.png and reconstructmanual_words.txt (default: build/capture).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
manual=${3:-$("$root/tools/bench/fetch-manuals.sh")/octave.pdf}
page=${4:-40}
. "$root/tools/capture/capture_lib.sh"
capture_build zu_capture_shell PDFQuillmark2
capture_work
qpdf "$manual" --pages "$manual" "$page" -- "$work/page.pdf"
cp "$work/page.pdf" "$outdir/reconstructmanual_original.pdf"
cat > "$work/steps.sh" <<'SH'
focus_window
sleep 0.5
# The Edit tab's Reconstruct tool, dragged from the page's first character to its last (the
# font mapping is asked first, answered with Return).
click_at 338 44
click_at 256 100
read -r x1 y1 x2 y2 <<< "$DRAG"
drag_mouse "$x1" "$y1" "$x2" "$y2"
sleep 2
"$grabber" --grab-screen "$OUTDIR/reconstructmanual_mapping.png"
xdotool key --clearmodifiers Return
sleep 3
xdotool mousemove 5 790
sleep 0.5
"$grabber" --grab-screen "$OUTDIR/reconstructmanual_rebuilt.png"
xdotool key --clearmodifiers ctrl+s
sleep 3
pdftoppm -r 100 -png -singlefile "$document" "$OUTDIR/reconstructmanual_saved"
pdftotext "$document" "$OUTDIR/reconstructmanual_words.txt" || true
SH
DRAG=${DRAG:-"468 204 602 724"} OUTDIR="$outdir" capture_program 1280x800 "$work/page.pdf" \
  "$outdir/reconstructmanual_mapping.png" "$work/steps.sh"
pdftotext "$outdir/reconstructmanual_original.pdf" "$outdir/reconstructmanual_words_original.txt"
words() { tr -s ' \n' '\n\n' < "$1" | grep -v '^$' || true; }
if diff <(words "$outdir/reconstructmanual_words_original.txt") \
  <(words "$outdir/reconstructmanual_words.txt") > "$work/words.diff"; then
  echo "pdftotext reads the same words"
else
  echo "pdftotext reads other words:"
  head -20 "$work/words.diff"
fi
echo "$outdir/reconstructmanual_mapping.png $outdir/reconstructmanual_rebuilt.png" \
  "$outdir/reconstructmanual_saved.png"
