#!/usr/bin/env bash
# Screenshots of the real program opening damaged files, under a virtual X server: one has
# bytes before its header and a cross-reference table whose offsets are all wrong, which the
# engine alone refuses; the program opens it repaired and says so. The other holds no page
# at all; the program says it could not be restored and opens nothing.
#   tools/capture/capture_damaged.sh [build-dir] [output-dir]
# Writes damaged_open.png (the message), damaged_shown.png (the page after the message) and
# damaged_nopage.png (default: build/capture).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
. "$root/tools/capture/capture_lib.sh"
capture_build zu_capture_shell PDFQuillmark2
capture_work
capture_text_pdf "$work/sound.pdf" 740 "Minutes of the board meeting" \
  "This file reached us damaged: bytes before its header" \
  "and a cross-reference table that points nowhere."
python3 - "$work/sound.pdf" "$work/damaged.pdf" <<'PY'
import re, sys
data = open(sys.argv[1], "rb").read()
# Every offset of the table wrong, and the table's start too.
data = re.sub(rb"\d{10} 00000 n", b"0000000999 00000 n", data)
data = re.sub(rb"startxref\s+\d+", b"startxref\n12345", data)
open(sys.argv[2], "wb").write(b"\n" * 1500 + data)
PY
python3 - "$work/sound.pdf" "$work/nopage.pdf" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
# The tree lists no page, and the page's dictionary is none (the same length keeps the table).
data = data.replace(b"/Kids [3 0 R] /Count 1", b"/Kids [     ] /Count 0")
data = data.replace(b"/Type /Page /Parent", b"/Type /Font /Parent")
open(sys.argv[2], "wb").write(data)
PY
cat > "$work/steps.sh" <<'SH'
sleep 2
"$grabber" --grab-screen "$OUTDIR/damaged_open.png"
xdotool key Return
sleep 1.5
"$grabber" --grab-screen "$OUTDIR/damaged_shown.png"
SH
OUTDIR="$outdir" capture_program 1280x800 "$work/damaged.pdf" "$outdir/damaged_open.png" \
  "$work/steps.sh"
cat > "$work/nopage.sh" <<'SH'
sleep 2
"$grabber" --grab-screen "$OUTDIR/damaged_nopage.png"
SH
OUTDIR="$outdir" capture_program 1280x800 "$work/nopage.pdf" "$outdir/damaged_nopage.png" \
  "$work/nopage.sh" "$work/log2"
echo "$outdir/damaged_open.png $outdir/damaged_shown.png $outdir/damaged_nopage.png"
