#!/usr/bin/env bash
# Screenshots of the single view with its rulers and of the magnifier under a virtual X server.
#   tools/capture/capture_singleview.sh [build-dir] [output-dir] [pdf]
# Builds zu_capture_singleview, runs it under xvfb-run and writes PNG files (default:
# build/capture).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
pdf=${3:-}
cmake --build "$bdir" -j8 --target zu_capture_singleview
mkdir -p "$outdir"
args=("$outdir")
if [ -n "$pdf" ]; then
  args+=("$pdf")
fi
env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x800x24" "$bdir/tests/view/zu_capture_singleview" "${args[@]}"
