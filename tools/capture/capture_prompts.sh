#!/usr/bin/env bash
# Screenshots of the permission prompts and the JavaScript editor under a virtual X server.
#   tools/capture/capture_prompts.sh [build-dir] [output-dir]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
cmake --build "$bdir" -j8 --target zu_capture_prompts
mkdir -p "$outdir"
env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x800x24" "$bdir/tests/filetools/zu_capture_prompts" "$outdir"
