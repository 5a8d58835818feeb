#!/usr/bin/env bash
# Screenshots of the main window's ribbon, the File menu, the landing page and the pickers
# under a virtual X server.
#   tools/capture/capture_ribbon.sh [build-dir] [output-dir]
# Builds zu_capture_ribbon, runs it under xvfb-run and writes PNG files (default: build/capture).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
if [ ! -f "$bdir/build.ninja" ]; then
  cmake -S "$root" -B "$bdir" -G Ninja -DPDFQ_ENGINE=OFF
fi
cmake --build "$bdir" -j8 --target zu_capture_ribbon
mkdir -p "$outdir"
env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x800x24" "$bdir/tests/mainwindow/zu_capture_ribbon" "$outdir"
