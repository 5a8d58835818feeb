#!/usr/bin/env bash
# Screenshots of the angle measure with the measure results panel and of a placed image
# selected with its grips, in a document tab of the main window under a virtual X server.
#   tools/capture/capture_measure.sh [build-dir] [output-dir]
# Writes measure_panel.png and image_selected.png; default output folder build/capture.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
cmake --build "$bdir" -j5 --target zu_capture_measure
mkdir -p "$outdir"
home=$(mktemp -d)
env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb HOME="$home" XDG_RUNTIME_DIR="$home" TMPDIR="$home" \
  xvfb-run -a -s "-screen 0 1280x800x24" "$bdir/tests/interaction/zu_capture_measure" "$outdir"
