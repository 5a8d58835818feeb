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
. "$root/tools/capture/capture_lib.sh"
capture_build zu_capture_toc zu_capture_shell PDFQuillmark2
capture_work
ZU_CAPTURE_DIR="$work" capture_xvfb 1280x900 "$bdir/tests/program/zu_capture_toc"
cp "$work"/toc_options_editor.png "$work"/toc_page.png "$outdir/"
# The page is rendered in the background; the pointer rests where the server put it, on the
# table's links, and the screen is taken once the page has settled, without any scrolling.
printf '%s\n' 'sleep 2' '"$grabber" --grab-screen "$picture"' > "$work/steps"
capture_program 1280x1000 "$work/TableOfContents.pdf" "$outdir/toc_program.png" "$work/steps"
ls "$outdir"/toc_*.png
