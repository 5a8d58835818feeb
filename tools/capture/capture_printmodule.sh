#!/usr/bin/env bash
# The real program's first print under a virtual X server with a window manager and a private
# print service (tests/print/with_cups.sh), once from the build tree and once installed
# (cmake --install … --component program into a private prefix): at the start neither Qt's
# print support, nor libcups, nor the printing module is mapped into the program; Ctrl+P opens
# the Print dialog (userruns_printmodule_<run>_dialog.png) and brings them in; Print puts the
# page through the queue into a PDF whose page is read back rendered.
#   tools/capture/capture_printmodule.sh [build-dir] [output-dir]
# Prints one PASS or FAIL line per check; ends with status 1 when a check failed.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
. "$root/tools/capture/capture_lib.sh"
capture_build zu_capture_shell PDFQuillmark2 zu_printing
capture_work
capture_text_pdf "$work/doc.pdf" 760 "A page to print" "Through the printing module."
cmake --install "$bdir" --prefix "$work/installed" --component program > /dev/null
cp "$root/tools/capture/capture_lib.sh" "$work/lib.sh"
cp "$root/tools/capture/capture_pixels.py" "$work/px.py"
results="$work/results"
: > "$results"

cat > "$work/steps.sh" <<'SH'
set -u
. "$work/lib.sh"
openbox --sm-disable > /dev/null 2>&1 &
wm=$!
for _ in $(seq 300); do
  wmctrl -m > /dev/null 2>&1 && break
  sleep 0.1
done
verdict() { # CHECK OK DETAIL
  local word=FAIL
  [ "$2" = 1 ] && word=PASS
  echo "$word $1: $3" | tee -a "$results"
}
mapped() { grep -c "$1" "/proc/$pid/maps" 2> /dev/null || true; }
wait_window() { # PATTERN, up to 10 s; prints the window
  local w
  for _ in $(seq 100); do
    w=$(xdotool search --onlyvisible --name "$1" 2> /dev/null | head -1)
    [ -n "$w" ] && echo "$w" && return 0
    sleep 0.1
  done
  return 1
}
for run in build installed; do
  program="$bdir/program/PDFQuillmark2"
  [ "$run" = installed ] && program="$work/installed/bin/PDFQuillmark2"
  rm -f "$ZU_CUPS_OUT"/*.pdf
  capture_session_start "$program" "$work/doc.pdf" "$work/log_$run"
  main=$(xdotool search --name "PDF Quillmark Plus 2$" | head -1)
  xdotool windowactivate --sync "$main"
  at_start="PrintSupport $(mapped libQt5PrintSupport), cups $(mapped libcups.so), module $(mapped libzu_printing.so)"
  verdict "$run-nothing-of-printing-at-start" \
    "$([ "$at_start" = "PrintSupport 0, cups 0, module 0" ] && echo 1)" "mappings at start: $at_start"
  xdotool key --clearmodifiers ctrl+p
  dialog=$(wait_window "^Print" || true)
  sleep 1.5
  "$grabber" --grab-screen "$outdir/userruns_printmodule_${run}_dialog.png"
  after="PrintSupport $(mapped libQt5PrintSupport), cups $(mapped libcups.so), module $(mapped libzu_printing.so)"
  verdict "$run-dialog-from-the-module" \
    "$([ -n "$dialog" ] && [ "$(mapped libzu_printing.so)" != 0 ] && [ "$(mapped libcups.so)" != 0 ] && echo 1)" \
    "dialog window ${dialog:-none}; mappings with the dialog open: $after"
  if [ -n "$dialog" ]; then
    # "Print" is the second button from the right of the dialog's bottom row.
    eval "$(xdotool getwindowgeometry --shell "$dialog")"
    xdotool mousemove $((X + WIDTH - 136)) $((Y + HEIGHT - 26)) click 1
  fi
  # The queue writes its file as the job goes through: read once it is a whole PDF.
  printed= pages=0 dark=0
  for _ in $(seq 300); do
    printed=$(ls "$ZU_CUPS_OUT"/*.pdf 2> /dev/null | head -1 || true)
    [ -n "$printed" ] && pages=$(pdfinfo "$printed" 2> /dev/null | awk '/^Pages:/ { print $2 }')
    [ -n "$pages" ] && [ "$pages" != 0 ] && break
    pages=0
    sleep 0.1
  done
  if [ -n "$printed" ]; then
    pdftoppm -r 36 -gray -singlefile "$printed" "$work/printed_$run" 2> /dev/null || true
    dark=$(python3 -c 'import sys
data = open(sys.argv[1], "rb").read()
# A binary PGM: the header is three lines, then one byte a pixel.
header = data.split(b"\n", 3)
print(sum(1 for b in header[3] if b < 128))' "$work/printed_$run.pgm" 2> /dev/null || echo 0)
  fi
  verdict "$run-page-printed-through-the-queue" "$([ "$pages" = 1 ] && [ "$dark" -gt 50 ] && echo 1)" \
    "the queue wrote ${printed:-nothing}: $pages page(s), $dark dark pixels at 36 dpi"
  capture_session_end
done
kill "$wm" 2> /dev/null || true
SH
export work outdir results bdir grabber="$bdir/tests/shell/zu_capture_shell"
bash "$root/tests/print/with_cups.sh" bash -c '. "$work/lib.sh"; capture_xvfb 1280x800 bash "$work/steps.sh"' ||
  echo "FAIL printmodule: the run ended with status $?" | tee -a "$results"
cat "$results" > /dev/null
! grep -q "^FAIL" "$results" && [ -s "$results" ]
