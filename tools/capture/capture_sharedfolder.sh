#!/usr/bin/env bash
# The real program's size reducer in a folder that others may write, under a virtual X server,
# driven as a user would: opened from the landing page, two files added through the file
# dialog and reduced in place. Another account ("nobody") has put links to a file of the
# user's under the names qpdf's own in-place run would write: the script says whether that
# file is as it was and whether the two files are whole PDFs.
#   tools/capture/capture_sharedfolder.sh [build-dir] [output-dir]
# Writes shared_folder_added.png and shared_folder_done.png (default: build/capture).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
. "$root/tools/capture/capture_lib.sh"
capture_build zu_capture_shell PDFQuillmark2
capture_work
mkdir -p "$work/shared"
for name in a b; do
  capture_text_pdf "$work/shared/$name.pdf" 760 "Document $name" \
    "Line one of an uncompressed page" "Line two of an uncompressed page"
done
sizes_before=$(stat -c %s "$work/shared/a.pdf" "$work/shared/b.pdf" | tr '\n' ' ')
echo "the user's own notes" > "$work/own.txt"
chmod o+x "$work"
chmod 0777 "$work/shared"
for name in a.pdf.~qpdf-temp# b.pdf.~qpdf-temp# a.pdf.~qpdf-orig b.pdf.~qpdf-orig; do
  setpriv --reuid=nobody --regid=nogroup --clear-groups ln -s "$work/own.txt" "$work/shared/$name"
done
cat > "$work/run.sh" <<'SH'
set -eu
program=$1 shared=$2 outdir=$3 log=$4 grabber=$5
"$program" 2> "$log" &
pid=$!
sleep 5
window=$(xdotool search --name "PDF Quillmark Plus 2$" | head -1)
xdotool windowfocus --sync "$window" || true
# The landing page's "Reduce size"; the tool opens centred on the 1280x800 screen.
xdotool mousemove 1003 400 click 1
sleep 3
# "Add": the file dialog takes the folder, then both names.
xdotool mousemove 551 235 click 1
sleep 2
xdotool type --delay 20 "$shared/"
xdotool key Return
sleep 1
xdotool type --delay 20 '"a.pdf" "b.pdf"'
xdotool key Return
sleep 3
# "Overwrite files / convert in-place".
xdotool mousemove 716 276 click 1
sleep 1
"$grabber" --grab-screen "$outdir/shared_folder_added.png"
# Process.
xdotool mousemove 1066 715 click 1
sleep 5
"$grabber" --grab-screen "$outdir/shared_folder_done.png"
kill -TERM "$pid"
wait "$pid" || true
SH
capture_xvfb 1280x800 bash "$work/run.sh" \
  "$bdir/program/PDFQuillmark2" "$work/shared" "$outdir" "$work/log" "$bdir/tests/shell/zu_capture_shell"
ls -l "$work/shared"
echo "sizes before: $sizes_before, after: $(stat -c %s "$work/shared/a.pdf" "$work/shared/b.pdf" | tr '\n' ' ')"
for name in a b; do
  echo "$name.pdf: $(qpdf --check "$work/shared/$name.pdf" 2>&1 | tail -1)"
done
if [ "$(cat "$work/own.txt")" = "the user's own notes" ]; then
  echo "the user's file is as it was"
else
  echo "the user's file was written: $(head -c 8 "$work/own.txt")"
fi
echo "$outdir/shared_folder_done.png"
