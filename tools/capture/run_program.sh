#!/usr/bin/env bash
# Starts the real program on a document, takes the screen once its first page is painted
# and ends it the ordinary way. Runs inside xvfb-run with QT_LOGGING_RULES
# "zu.startup.info=true", which makes the program say when the page is painted.
#   run_program.sh PROGRAM DOCUMENT PICTURE LOG GRABBER
set -eu
program=$1 document=$2 picture=$3 log=$4 grabber=$5
"$program" "$document" 2> "$log" &
pid=$!
for _ in $(seq 100); do
  grep -q "first page painted" "$log" && break
  sleep 0.1
done
sleep 1
"$grabber" --grab-screen "$picture"
kill -TERM "$pid"
wait "$pid" || true
