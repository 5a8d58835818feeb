#!/usr/bin/env bash
# Screenshots of the comments panel with replies and review states, and of the digital
# signatures panel over a file signed by a trusted test CA, in the main window under a
# virtual X server.
#   tools/capture/capture_panels.sh [build-dir] [output-dir]
# Writes panels_comments.png and panels_signatures.png; default output folder build/capture.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
cmake --build "$bdir" -j5 --target zu_capture_panels
mkdir -p "$outdir"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
export HOME="$work" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" \
  XDG_RUNTIME_DIR="$work/runtime" TMPDIR="$work"
env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x800x24" "$bdir/tests/panels/zu_capture_panels" "$outdir"
echo "$outdir/panels_comments.png"
echo "$outdir/panels_signatures.png"
