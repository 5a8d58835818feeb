#!/usr/bin/env bash
# Screenshots of the real program copying a whole long document's text (R's reference manual
# when given none): Select all with the text select tool, Ctrl+C, the window a second into
# the copy (still drawing, with its progress window) and after it, with the time the copy
# took until the clipboard held the text and the length of that text.
#   tools/capture/capture_copy_all.sh [build-dir] [output-dir] [document]
# Writes copy_all_during.png, copy_all_after.png and copy_all.txt (default: build/capture).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
document=${3:-/usr/share/R/doc/manual/refman.pdf}
. "$root/tools/capture/capture_lib.sh"
capture_build zu_capture_shell PDFQuillmark2
capture_work
cp "$document" "$work/document.pdf"
report="$outdir/copy_all.txt"
: > "$report"
cat > "$work/steps.sh" <<STEPS
openbox >/dev/null 2>&1 &
sleep 1
focus_window
# The ribbon's "Select text" tool, then a click on the page gives the view the keyboard.
xdotool mousemove 60 122 click 1
sleep 1
xdotool mousemove 640 250 click 1
sleep 1
xdotool key --clearmodifiers ctrl+a
sleep 2
start=\$(date +%s%N)
xdotool key --clearmodifiers ctrl+c
sleep 1
"\$grabber" --grab-screen "$outdir/copy_all_during.png"
chars=0
for _ in \$(seq 600); do
  chars=\$(xclip -o -selection clipboard 2>/dev/null | wc -m || true)
  [ "\$chars" -gt 0 ] && break
  sleep 0.1
done
end=\$(date +%s%N)
echo "copy of \$chars characters on the clipboard after \$(( (end - start) / 1000000 )) ms" >> "$report"
"\$grabber" --grab-screen "$outdir/copy_all_after.png"
STEPS
capture_program 1280x800 "$work/document.pdf" "$outdir/copy_all_during.png" "$work/steps.sh" "${COPY_ALL_LOG:-$work/log}"
cat "$report"
ls "$outdir"/copy_all_during.png "$outdir"/copy_all_after.png
