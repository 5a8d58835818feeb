#!/usr/bin/env bash
# Screenshots of the real program's open and save dialogs (Qt's own) in a folder of PDFs,
# under a virtual X server: Ctrl+O lists the PDFs of the folder, Save as (Ctrl+Shift+S) lists
# them beside the proposed name. Both dialogs are cancelled with Escape.
#   tools/capture/capture_opendialog.sh [build-dir] [output-dir]
# Writes open_dialog.png and save_dialog.png (default: build/capture).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
. "$root/tools/capture/capture_lib.sh"
capture_build zu_capture_shell PDFQuillmark2
capture_work
# The program starts in another folder below: the paths must not depend on this one.
bdir=$(cd "$bdir" && pwd)
outdir=$(cd "$outdir" && pwd)
mkdir -p "$work/papers"
for name in minutes report thesis; do
  capture_text_pdf "$work/papers/$name.pdf" 760 "The $name" "A page to be listed."
done
echo "notes" > "$work/papers/notes.txt"
cat > "$work/steps.sh" <<'SH'
cd "$(dirname "$document")"
focus_window
xdotool key --clearmodifiers ctrl+o
sleep 2
"$grabber" --grab-screen "${picture%/*}/open_dialog.png"
xdotool key --clearmodifiers Escape
sleep 1
focus_window
xdotool key --clearmodifiers ctrl+shift+s
sleep 2
"$grabber" --grab-screen "${picture%/*}/save_dialog.png"
xdotool key --clearmodifiers Escape
sleep 1
SH
# The program starts in the folder of PDFs, where the open dialog begins.
cd "$work/papers"
capture_program 1280x800 "$work/papers/minutes.pdf" "$outdir/open_dialog.png" "$work/steps.sh"
ls "$outdir"/open_dialog.png "$outdir"/save_dialog.png
