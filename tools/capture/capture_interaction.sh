#!/usr/bin/env bash
# Screenshot of one comment of each kind, drawn by its tool and selected with its grips, in a
# document tab of the main window under a virtual X server.
#   tools/capture/capture_interaction.sh [build-dir] [output-dir]
# Writes interaction_comments.png; default output folder build/capture.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
cmake --build "$bdir" -j8 --target zu_capture_interaction
mkdir -p "$outdir"
env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x800x24" "$bdir/tests/interaction/zu_capture_interaction" "$outdir"
