#!/bin/sh
# Runs a test program on the X display of xvfb-run with openbox as the window manager.
#   xvfb-run -a tests/widgets/run_with_wm.sh PROGRAM [ARGS...]
# The manager is ready once it answers as one; on a loaded machine that can take seconds, and
# a manager that ended before it answered (the display not ready yet) is started again.
start_wm() {
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
}
start_wm
starts=1
i=0
while ! wmctrl -m >/dev/null 2>&1; do
  i=$((i + 1))
  if ! kill -0 "$wm" 2>/dev/null; then
    if [ "$starts" -ge 5 ]; then
      echo "openbox ended $starts times before it answered" >&2
      exit 1
    fi
    sleep 0.5
    start_wm
    starts=$((starts + 1))
  fi
  if [ "$i" -gt 600 ]; then
    echo "openbox did not answer within 60 s" >&2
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
