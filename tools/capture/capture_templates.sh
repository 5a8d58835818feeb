#!/usr/bin/env bash
# Screenshots of the sign and stamp template editors and of a page with a placed stamp and
# sign in the main window, under a virtual X server; then the real program opening the saved
# document with the stamp and the sign.
#   tools/capture/capture_templates.sh [build-dir] [output-dir]
# Writes templates_sign_editor.png, templates_stamp_editor.png, templates_page.png and
# templates_program.png; default output folder build/capture.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
cmake --build "$bdir" -j5 --target zu_capture_templates zu_capture_shell PDFQuillmark2
mkdir -p "$outdir"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
export HOME="$work" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" \
  XDG_RUNTIME_DIR="$work/runtime" TMPDIR="$work"
env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x800x24" "$bdir/tests/templates/zu_capture_templates" "$work"
cp "$work"/templates_*.png "$outdir/"
env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb QT_LOGGING_RULES="zu.startup.info=true" \
  xvfb-run -a -s "-screen 0 1280x1000x24" bash "$root/tools/capture/run_program.sh" \
  "$bdir/program/PDFQuillmark2" "$work/StampedAndSigned.pdf" "$outdir/templates_program.png" \
  "$work/log" "$bdir/tests/shell/zu_capture_shell"
ls "$outdir"/templates_*.png
