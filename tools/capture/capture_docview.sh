#!/usr/bin/env bash
# Screenshots of a PDF document tab in the main window under a virtual X server.
#   tools/capture/capture_docview.sh [build-dir] [output-dir] [pdf]
# Builds zu_capture_docview and writes docview_page.png (the tab with a rendered page) and
# docview_split.png (the tab split side by side, rulers and an overlay message); default
# output folder build/capture. Without a PDF it writes and opens a small sample document.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
pdf=${3:-}
cmake --build "$bdir" -j8 --target zu_capture_docview
mkdir -p "$outdir"
env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x800x24" "$bdir/tests/view/zu_capture_docview" "$outdir" ${pdf:+"$pdf"}
