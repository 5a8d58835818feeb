#!/usr/bin/env bash
# Screenshots of the table of contents under a virtual X server: the options window over a
# document with marked chapters and the generated table in the main window as the program
# wires it; then the real program opening the saved document at its table.
#   tools/capture/capture_toc.sh [build-dir] [output-dir]
# Writes toc_options_editor.png, toc_page.png and toc_program.png; default output folder
# build/capture.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
cmake --build "$bdir" -j4 --target zu_capture_toc zu_capture_shell PDFQuillmark2
mkdir -p "$outdir"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
export HOME="$work" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" \
  XDG_RUNTIME_DIR="$work/runtime" TMPDIR="$work"
env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb ZU_CAPTURE_DIR="$work" \
  xvfb-run -a -s "-screen 0 1280x900x24" "$bdir/tests/program/zu_capture_toc"
cp "$work"/toc_options_editor.png "$work"/toc_page.png "$outdir/"
# The page is rendered in the background; the pointer rests where the server put it, on the
# table's links, and the screen is taken once the page has settled, without any scrolling.
printf '%s\n' 'sleep 2' '"$grabber" --grab-screen "$picture"' > "$work/steps"
env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb QT_LOGGING_RULES="zu.startup.info=true" \
  xvfb-run -a -s "-screen 0 1280x1000x24" bash "$root/tools/capture/run_program.sh" \
  "$bdir/program/PDFQuillmark2" "$work/TableOfContents.pdf" "$outdir/toc_program.png" \
  "$work/log" "$bdir/tests/shell/zu_capture_shell" "$work/steps"
ls "$outdir"/toc_*.png
