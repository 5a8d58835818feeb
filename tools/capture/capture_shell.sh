#!/usr/bin/env bash
# Screenshots of the application shell (splash, about box, settings, updates) under a virtual
# X server, and one of the real program with a document.
#   tools/capture/capture_shell.sh [build-dir] [output-dir]
# Writes PNG files (default: build/capture).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
. "$root/tools/capture/capture_lib.sh"
capture_build zu_capture_shell PDFQuillmark2
capture_work
capture_xvfb 1280x800 "$bdir/tests/shell/zu_capture_shell" "$outdir"

# The real program with a document on its command line, taken from the screen once its first
# page is painted.
python3 - "$work/sample.pdf" <<'PY'
import sys
objs = ["<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>"]
content = (b"0.2 0.4 0.6 rg 72 640 468 80 re f BT /F1 28 Tf 1 1 1 rg 90 670 Td (Quarterly report) Tj ET "
           b"0 0 0 rg BT /F1 12 Tf 72 600 Td (The first page of a document from the command line.) Tj ET "
           b"1 0.6 0.05 RG 3 w 72 560 m 540 560 l S")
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
capture_program 1280x800 "$work/sample.pdf" "$outdir/program_start.png"
echo "$outdir/program_start.png"

# Two wide pages: the first fit hides the horizontal scroll bar, and the page is shown at the
# zoom of the view without it, rendered once.
PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$root/tools/capture" python3 - "$work/wide.pdf" <<'PY'
import sys
from capture_pdf import write_pdf
content = (b"0.2 0.4 0.6 rg 60 700 1280 120 re f BT /F1 48 Tf 1 1 1 rg 90 740 Td (A wide page, fitted) Tj ET "
           b"0 0 0 rg BT /F1 20 Tf 60 640 Td (Nothing scrolls sideways: the page fits the view across.) Tj ET "
           b"1 0.6 0.05 RG 4 w 60 600 m 1340 600 l S")
objs = ["<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 6 0 R] /Count 2 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 1400 900] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        None,
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 1400 900] >>"]
write_pdf(sys.argv[1], objs, content)
PY
capture_program 1280x800 "$work/wide.pdf" "$outdir/program_start_wide.png"
echo "$outdir/program_start_wide.png"
