#!/usr/bin/env bash
# Screenshots of the print dialog, its margins editor and the progress window under a virtual
# X server, with the queue of a private print service to choose.
#   tools/capture/capture_print.sh [build-dir] [output-dir]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
cmake --build "$bdir" -j8 --target zu_capture_print
mkdir -p "$outdir"
env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb \
  "$root/tests/print/with_cups.sh" \
  xvfb-run -a -s "-screen 0 1280x800x24" "$bdir/tests/print/zu_capture_print" "$outdir"
