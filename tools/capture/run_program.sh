#!/usr/bin/env bash
# Starts the real program on a document, waits until its first page is painted, runs the
# steps of a user (a file of shell lines, sourced with $picture, $grabber and $pid set and the
# helpers focus_window, click_at and drag_mouse below; without one the screen is taken once)
# and ends the program the ordinary way. Runs inside xvfb-run with QT_LOGGING_RULES
# "zu.startup.info=true", which makes the program say when the page is painted.
#   run_program.sh PROGRAM DOCUMENT PICTURE LOG GRABBER [STEPS]
set -eu
program=$1 document=$2 picture=$3 log=$4 grabber=$5 steps=${6:-}

# For the steps: gives the program's main window the keyboard.
focus_window() {
  local window
  window=$(xdotool search --name "PDF Quillmark Plus 2$" | head -1)
  xdotool windowfocus --sync "$window"
}
# For the steps: a click with the left button at X Y, with the pauses of a person's.
click_at() {
  xdotool mousemove "$1" "$2"
  sleep 0.4
  xdotool click 1
  sleep 0.8
}
# For the steps: drags with the left button held from X1 Y1 to X2 Y2 in four moves.
drag_mouse() {
  local x1=$1 y1=$2 x2=$3 y2=$4 f
  xdotool mousemove "$x1" "$y1" mousedown 1
  for f in 0.25 0.5 0.75 1; do
    xdotool mousemove "$(python3 -c "print(int($x1 + ($x2 - $x1) * $f))")" "$(python3 -c "print(int($y1 + ($y2 - $y1) * $f))")"
    sleep 0.1
  done
  xdotool mouseup 1
}

"$program" "$document" 2> "$log" &
pid=$!
for _ in $(seq 100); do
  grep -q "first page painted" "$log" && break
  sleep 0.1
done
sleep 1
if [ -n "$steps" ]; then
  # shellcheck source=/dev/null
  . "$steps"
else
  "$grabber" --grab-screen "$picture"
fi
kill -TERM "$pid"
wait "$pid" || true
