#!/usr/bin/env bash
# Screenshot of the main window with two document groups and their tabs under a virtual X server.
#   tools/capture/capture_mainwindow.sh [build-dir] [output-dir]
# Builds zu_capture_mainwindow, writes four sample PDFs, opens three through the window's command
# line and hands the fourth over as a second start would; writes mainwindow_two_groups.png
# (default: build/capture).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
cmake --build "$bdir" -j8 --target zu_capture_mainwindow
mkdir -p "$outdir"
fixtures=$(mktemp -d)
trap 'rm -rf "$fixtures"' EXIT
program="$bdir/tests/mainwindow/zu_capture_mainwindow"
"$program" --write-fixtures "$fixtures"
env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x800x24" "$program" "$outdir/mainwindow_two_groups.png" \
  "$fixtures/Quarterly financial report of the northern region 2024.pdf" \
  "$fixtures/Invoice 0815.pdf" "$fixtures/Meeting notes.pdf" \
  --hand-over "$fixtures/Handbook.pdf"
