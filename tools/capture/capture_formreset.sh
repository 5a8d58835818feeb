#!/usr/bin/env bash
# Screenshots of a form's reset in the real program under a virtual X server, the mouse going
# through the X server as a user's would: a form whose text field holds "old" and whose
# "Clear" button resets the form; the page as opened (no "*" in the title), then the button
# clicked with its security question answered "Allow": the field is empty and the title shows
# "*", so that closing asks and Save writes the cleared value.
#   tools/capture/capture_formreset.sh [build-dir] [output-dir]
# Writes formreset_*.png (default output folder build/capture).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
. "$root/tools/capture/capture_lib.sh"

if [ "${1:-}" = "--inside" ]; then
  # Runs under xvfb-run: PROGRAM DOCUMENT OUTDIR LOG GRABBER
  program=$2 document=$3 outdir=$4 log=$5 grabber=$6
  capture_session_start "$program" "$document" "$log"
  grab() { sleep 0.8; "$grabber" --grab-screen "$outdir/formreset_$1.png"; }
  # The screen is 1280 x 900; the window fills it and the page's place is fixed there.
  xdotool mousemove 344 652 click 1         # the hint about highlighted fields
  sleep 0.3
  grab opened
  xdotool mousemove 762 237 click 1         # the "Clear" button
  sleep 1
  grab question
  xdotool key Down                          # "Allow"
  sleep 0.2
  xdotool key Return                        # OK
  grab reset
  capture_session_end
  exit 0
fi

bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
capture_build zu_capture_shell PDFQuillmark2
capture_work
outdir=$(cd "$outdir" && pwd)
python3 - "$work/form.pdf" <<'PY'
import sys
objs = {
    1: "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R 5 0 R] /DA (/Helv 10 Tf 0 g) "
       "/DR << /Font << /Helv 6 0 R >> >> >> >>",
    2: "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    3: "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R 5 0 R] "
       "/Contents 7 0 R /Resources << /Font << /F1 6 0 R >> >> >>",
    4: "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (old) /Rect [150 700 380 720] /P 3 0 R "
       "/F 4 /DA (/Helv 12 Tf 0 g) /MK << /BC [0 0 0] >> >>",
    5: "<< /Type /Annot /Subtype /Widget /FT /Btn /Ff 65536 /T (clear) /Rect [400 700 500 720] "
       "/P 3 0 R /F 4 /DA (/Helv 11 Tf 0 g) /MK << /BC [0 0 0] /BG [0.85 0.9 1] /CA (Clear) >> "
       "/A << /S /ResetForm >> >>",
    6: "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
}
streams = {7: ("", b"BT /F1 12 Tf 72 705 Td (Name:) Tj ET")}
count = 8
out = b"%PDF-1.7\n"
offs = {}
for n in range(1, count):
    offs[n] = len(out)
    if n in objs:
        out += f"{n} 0 obj\n{objs[n]}\nendobj\n".encode()
    else:
        d, data = streams[n]
        out += f"{n} 0 obj\n<< {d} /Length {len(data)} >>\nstream\n".encode() + data + b"\nendstream\nendobj\n"
x = len(out)
out += f"xref\n0 {count}\n0000000000 65535 f \n".encode() + b"".join(f"{offs[n]:010d} 00000 n \n".encode() for n in range(1, count))
out += f"trailer\n<< /Size {count} /Root 1 0 R >>\nstartxref\n{x}\n%%EOF\n".encode()
open(sys.argv[1], "wb").write(out)
PY
QT_LOGGING_RULES="zu.startup.info=true" capture_xvfb 1280x900 bash "$root/tools/capture/capture_formreset.sh" --inside \
  "$bdir/program/PDFQuillmark2" "$work/form.pdf" "$outdir" "$work/log" "$bdir/tests/shell/zu_capture_shell"
for f in opened question reset; do
  echo "$outdir/formreset_$f.png"
done
