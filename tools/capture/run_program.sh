#!/usr/bin/env bash
# Starts the real program on a document, waits until its first page is painted, runs the
# steps of a user (a file of shell lines, sourced with $picture, $grabber and $pid set; without
# one the screen is taken once) and ends the program the ordinary way. Runs inside xvfb-run
# with QT_LOGGING_RULES "zu.startup.info=true", which makes the program say when the page is
# painted.
#   run_program.sh PROGRAM DOCUMENT PICTURE LOG GRABBER [STEPS]
set -eu
program=$1 document=$2 picture=$3 log=$4 grabber=$5 steps=${6:-}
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
