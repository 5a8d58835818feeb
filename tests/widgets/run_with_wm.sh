#!/bin/sh
# Runs a test program on the X display of xvfb-run with openbox as the window manager.
#   xvfb-run -a tests/widgets/run_with_wm.sh PROGRAM [ARGS...]
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
# The manager is ready once it answers as one.
i=0
while ! wmctrl -m >/dev/null 2>&1; do
  i=$((i + 1))
  if [ "$i" -gt 100 ]; then
    echo "openbox did not start" >&2
    kill "$wm" 2>/dev/null
    exit 1
  fi
  sleep 0.1
done
QT_QPA_PLATFORM=xcb "$@"
status=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit $status
