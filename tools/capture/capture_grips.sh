#!/usr/bin/env bash
# Screenshots of a placed picture's grips dragged with Ctrl, and of a placed sign selected and
# hovered, and of a sign chosen from the Sign menu following the pointer and then placed, in the
# main window as the program wires it, under a virtual X server.
#   tools/capture/capture_grips.sh [build-dir] [output-dir]
# Writes grips_ctrl_edge.png, grips_sign_selected.png, grips_sign_hovered.png,
# grips_sign_armed.png and grips_sign_clicked.png (default: build/capture).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
. "$root/tools/capture/capture_lib.sh"
capture_build zu_capture_grips
capture_work
ZU_CAPTURE_DIR="$work" capture_xvfb 1280x800 "$bdir/tests/program/zu_capture_grips"
cp "$work"/grips_*.png "$outdir/"
ls "$outdir"/grips_*.png
