#!/usr/bin/env bash
# Screenshots of the sign and stamp template editors and of a page with a placed stamp and sign in the
# main window, under a virtual X server.
#   tools/capture/capture_templates.sh [build-dir] [output-dir]
# Writes templates_sign_editor.png, templates_stamp_editor.png and templates_page.png; default output folder build/capture.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
cmake --build "$bdir" -j5 --target zu_capture_templates
mkdir -p "$outdir"
env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x800x24" "$bdir/tests/templates/zu_capture_templates" "$outdir"
