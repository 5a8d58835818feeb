#!/usr/bin/env bash
# The font inspector of the real program under a virtual X server: the program starts on a
# document, the user opens Edit > Debug > Font inspector, picks "DejaVu Sans" in the face
# chooser and a row of its first charmap.
#   tools/capture/capture_fontinspector.sh [build-dir] [output-dir]
# Writes font_inspector.png (default: build/capture).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
. "$root/tools/capture/capture_lib.sh"
capture_build zu_capture_shell PDFQuillmark2
capture_work
python3 - "$work/sample.pdf" <<'PY'
import sys
objs = ["<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>"]
content = b"BT /F1 28 Tf 90 670 Td (Fonts of this machine) Tj ET"
out = b"%PDF-1.4\n"; offs = []
for i, o in enumerate(objs):
    offs.append(len(out)); out += f"{i+1} 0 obj\n{o}\nendobj\n".encode()
offs.append(len(out)); out += f"4 0 obj\n<< /Length {len(content)} >>\nstream\n".encode() + content + b"\nendstream\nendobj\n"
offs.append(len(out)); out += b"5 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>\nendobj\n"
x = len(out)
out += b"xref\n0 6\n0000000000 65535 f \n" + b"".join(f"{o:010d} 00000 n \n".encode() for o in offs)
out += f"trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n{x}\n%%EOF\n".encode()
open(sys.argv[1], "wb").write(out)
PY
cat > "$work/steps.sh" <<'STEPS'
# Edit tab, then the Debug category's "Font inspector".
xdotool mousemove 338 44 click 1 sleep 1 mousemove 936 74 click 1 sleep 2
# The face chooser: its family list, filtered, and the first family it shows.
xdotool mousemove 390 125 click 1 sleep 1 type --delay 50 "DejaVu Sans"
sleep 1
xdotool mousemove 359 168 click 1 sleep 3
# A row of the table: its glyph and character show large at the top.
xdotool mousemove 600 480 click 1 sleep 1.5
"$grabber" --grab-screen "$picture"
STEPS
capture_program 1280x800 "$work/sample.pdf" "$outdir/font_inspector.png" "$work/steps.sh"
echo "$outdir/font_inspector.png"
