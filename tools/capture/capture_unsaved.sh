#!/usr/bin/env bash
# Screenshots of the real program under a virtual X server with a window manager (openbox), as
# a user who changed a document and then quits: Ctrl+Q asks whether to save, Escape gets out of
# the question and the program stays with the change; Ctrl+Q again and a click on "Cancel"
# keep it too. The program is ended by SIGTERM at last, which keeps a copy of the change.
#   tools/capture/capture_unsaved.sh [build-dir] [output-dir]
# Writes unsaved_quit_question.png, unsaved_after_escape.png and unsaved_after_cancel.png
# (default: build/capture) and prints what it saw.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
. "$root/tools/capture/capture_lib.sh"
capture_build zu_capture_shell PDFQuillmark2
capture_work
capture_text_pdf "$work/letter.pdf" 760 "A letter" "Dear reader," "this page is only here to be looked at."

cat > "$work/steps.sh" <<'SH'
set -u
program=$1 document=$2 outdir=$3 grabber=$4 log=$5
openbox --sm-disable > /dev/null 2>&1 &
wm=$!
for _ in $(seq 100); do
  wmctrl -m > /dev/null 2>&1 && break
  sleep 0.1
done
. "$(dirname "$0")/lib.sh"
capture_session_start "$program" "$document" "$log"
main=$(xdotool search --name "PDF Quillmark Plus 2$" | head -1)
title() { xdotool getwindowname "$main"; }
question() { xdotool search --name "^Warning$" 2> /dev/null | head -1; }
wait_question() {
  for _ in $(seq 50); do
    [ -n "$(question)" ] && return 0
    sleep 0.1
  done
  return 1
}
xdotool windowactivate --sync "$main"
# A new empty document: a change not saved yet.
xdotool key --clearmodifiers ctrl+n
sleep 1.5
echo "title after Ctrl+N: $(title)"

xdotool windowactivate --sync "$main"
xdotool key --clearmodifiers ctrl+q
wait_question && echo "Ctrl+Q asks: yes" || echo "Ctrl+Q asks: no"
sleep 0.8
"$grabber" --grab-screen "$outdir/unsaved_quit_question.png"
xdotool windowactivate --sync "$(question)"
xdotool key --clearmodifiers Escape
sleep 1
kill -0 "$pid" 2> /dev/null && echo "after Escape: running, title $(title)" || echo "after Escape: ended"
left=$(question)
echo "question still open after Escape: ${left:-none}"
"$grabber" --grab-screen "$outdir/unsaved_after_escape.png"

xdotool windowactivate --sync "$main"
xdotool key --clearmodifiers ctrl+q
wait_question && echo "Ctrl+Q asks again: yes" || echo "Ctrl+Q asks again: no"
sleep 0.8
box=$(question)
# "Cancel" is the last button of the box's bottom row, at its right end.
eval "$(xdotool getwindowgeometry --shell "$box")"
xdotool mousemove $((X + WIDTH - 45)) $((Y + HEIGHT - 22)) click 1
sleep 1
kill -0 "$pid" 2> /dev/null && echo "after Cancel: running, title $(title)" || echo "after Cancel: ended"
"$grabber" --grab-screen "$outdir/unsaved_after_cancel.png"

capture_session_end
kill "$wm" 2> /dev/null || true
if grep -q "invalid nullptr parameter" "$log"; then
  echo "log: a connection to a missing object"
else
  echo "log: no connection to a missing object"
fi
SH
cp "$root/tools/capture/capture_lib.sh" "$work/lib.sh"
QT_LOGGING_RULES="zu.startup.info=true" capture_xvfb 1280x800 bash "$work/steps.sh" \
  "$bdir/program/PDFQuillmark2" "$work/letter.pdf" "$outdir" "$bdir/tests/shell/zu_capture_shell" "$work/log"
ls "$outdir"/unsaved_*.png
