#!/usr/bin/env bash
# Screenshots of the real program with a window manager, keyed as a user on a US keyboard
# does: the page as opened, after Ctrl and "+" (zoom in), after Ctrl, Shift and "-" (turn left).
#   tools/capture/capture_keys.sh [build-dir] [output-dir]
# Writes keys_opened.png, keys_zoomed_in.png and keys_turned_left.png (default: build/capture).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
. "$root/tools/capture/capture_lib.sh"
capture_build zu_capture_shell PDFQuillmark2
capture_work
capture_text_pdf "$work/keys.pdf" 760 "Keys of a US keyboard" "Ctrl and + zooms in, Ctrl Shift - turns the page left."
cat > "$work/steps.sh" <<STEPS
openbox >/dev/null 2>&1 &
sleep 1
focus_window
"\$grabber" --grab-screen "$outdir/keys_opened.png"
xdotool key --clearmodifiers ctrl+plus
sleep 1
"\$grabber" --grab-screen "$outdir/keys_zoomed_in.png"
xdotool key --clearmodifiers ctrl+shift+minus
sleep 1
"\$grabber" --grab-screen "$outdir/keys_turned_left.png"
STEPS
capture_program 1280x800 "$work/keys.pdf" "$outdir/keys_opened.png" "$work/steps.sh" "${KEYS_LOG:-$work/log}"
ls "$outdir"/keys_*.png
