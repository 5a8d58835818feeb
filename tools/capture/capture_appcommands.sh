#!/usr/bin/env bash
# Screenshots of the open command under a virtual X server: the password prompt after a wrong
# password, the error table of the files that failed, and the tabs that opened.
#   tools/capture/capture_appcommands.sh [build-dir] [output-dir]
# Builds zu_capture_appcommands and writes open_password.png, open_errors.png and
# open_tabs.png; default output folder build/capture.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
cmake --build "$bdir" -j8 --target zu_capture_appcommands
mkdir -p "$outdir"
env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x800x24" "$bdir/tests/appcommands/zu_capture_appcommands" "$outdir"
