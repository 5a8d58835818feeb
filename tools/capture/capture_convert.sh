#!/usr/bin/env bash
# The Convert tab of the real program under a virtual X server: the user exports the open
# document as text through the converter, typing the file name into the save dialog.
#   tools/capture/capture_convert.sh [build-dir] [output-dir]
# Writes convert_dialog.png and convert_done.png (default: build/capture) and the exported
# text beside them.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bdir=${1:-$root/build}
outdir=$(mkdir -p "${2:-$bdir/capture}" && cd "${2:-$bdir/capture}" && pwd)
. "$root/tools/capture/capture_lib.sh"
capture_build zu_capture_shell PDFQuillmark2 ZuPDFConverter
capture_work
python3 - "$work/letter.pdf" <<'PY'
import sys
lines = [b"BT /F1 20 Tf 72 760 Td (A letter to convert) Tj ET"] + [
    b"BT /F1 11 Tf 72 %d Td (Line %d of the letter, words to find again.) Tj ET" % (720 - 16 * i, i + 1)
    for i in range(30)]
content = b"\n".join(lines)
objs = [b"<< /Type /Catalog /Pages 2 0 R >>", b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R "
        b"/Resources << /Font << /F1 5 0 R >> >> >>",
        b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream",
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"]
out = b"%PDF-1.4\n"; offs = []
for i, o in enumerate(objs):
    offs.append(len(out)); out += b"%d 0 obj\n" % (i + 1) + o + b"\nendobj\n"
x = len(out)
out += b"xref\n0 6\n0000000000 65535 f \n" + b"".join(b"%010d 00000 n \n" % o for o in offs)
out += b"trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % x
open(sys.argv[1], "wb").write(out)
PY
rm -f "$outdir/letter.txt"
cat > "$work/steps.sh" <<STEPS
window=\$(xdotool search --name "PDF Quillmark Plus 2" | head -1)
xdotool windowfocus --sync "\$window" || true
# The Convert tab, then its export entry "Text".
xdotool mousemove 277 44 click 1 sleep 1 mousemove 729 95 click 1 sleep 2
"\$grabber" --grab-screen "$outdir/convert_dialog.png"
xdotool key ctrl+a type --delay 20 "$outdir/letter.txt"
xdotool key Return
sleep 4
"\$grabber" --grab-screen "\$picture"
STEPS
capture_program 1280x800 "$work/letter.pdf" "$outdir/convert_done.png" "$work/steps.sh"
test -s "$outdir/letter.txt"
echo "$outdir/convert_dialog.png $outdir/convert_done.png $outdir/letter.txt"
