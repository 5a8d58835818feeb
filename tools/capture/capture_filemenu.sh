#!/usr/bin/env bash
# A screenshot of the real program's File menu with a document that has full document
# information (title, author, subject, keywords, creator, both dates, a form), under a virtual
# X server.
#   tools/capture/capture_filemenu.sh [build-dir] [output-dir]
# Writes file_menu_document_info.png (default: build/capture).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
. "$root/tools/capture/capture_lib.sh"
capture_build zu_capture_shell PDFQuillmark2
capture_work
PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$root/tools/capture" python3 - "$work/report.pdf" <<'PY'
import sys
from capture_pdf import write_pdf
objs = ["<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [6 0 R] >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> /Annots [6 0 R] >>",
        None,
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (Jane) /Rect [72 500 300 520] /P 3 0 R >>",
        "<< /Title (Quarterly report 2024) /Author (Jane Example) /Subject (Sales of the third quarter) "
        "/Keywords (sales, quarter, report) /Creator (Report writer 3.1) /Producer (tests) "
        "/CreationDate (D:20240305102030+01'00') /ModDate (D:20240917081500Z) >>"]
content = b"BT /F1 24 Tf 72 760 Td (Quarterly report 2024) Tj ET"
write_pdf(sys.argv[1], objs, content, " /Info 7 0 R")
PY
cat > "$work/steps.sh" <<'SH'
focus_window
# The main button sits at the ribbon's left end, under the title bar.
xdotool mousemove 30 50 click 1
sleep 1.5
"$grabber" --grab-screen "$picture"
# The "Recently" entry under the mouse.
xdotool mousemove 90 194
sleep 1.5
"$grabber" --grab-screen "${picture%.png}_recently.png"
SH
capture_program 1280x800 "$work/report.pdf" "$outdir/file_menu_document_info.png" "$work/steps.sh"
echo "$outdir/file_menu_document_info.png"
